// In a real window (run under xvfb-run): a virtual gamepad, made with SDL's virtual joystick API,
// moves the focus ring and taps with A, as a player on the sofa would.
//
//   gamepad_check ASSETS_DIR

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/Game.h"
#include "game/app/GameSingleton.h"
#include "platform/sdl/SdlWindowPlatform.h"
#include "runtime/Console.h"
#include "runtime/Runtime.h"

namespace {
int fail(const char* what) {
    std::fprintf(stderr, "gamepad: %s\n", what);
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) return fail("usage: gamepad_check ASSETS_DIR");
    runtime::Console::setSink([](const std::string&) {});
    // The process id keeps runs at the same time from sharing saved data.
    auto data = std::filesystem::temp_directory_path() / ("lurkpaw-pad-" + std::to_string(::getpid()));
    // Failures of the two gamepad checks are stored here instead of returned, so the pad is
    // closed, the game stopped and the directory removed on the way out. The block ends first,
    // which destroys the runtime and window before their data goes.
    int code = 0;
    {
        platform::SdlWindowPlatform window;
        std::string error;
        if (!window.open(false, error)) return fail(error.c_str());
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        if (index < 0) return fail(SDL_GetError());
        SDL_Joystick* pad = SDL_JoystickOpen(index);
        if (!pad) return fail(SDL_GetError());

        runtime::Runtime rt(window, {argv[1], data.string(), 3});
        rt.library().loadDirectory(rt.platform(), std::string(argv[1]) + "/library");
        lurkpaw::registerGame(rt.library());
        lurkpaw::startGame(rt);
        rt.activate();
        window.run(rt, 5300);  // the splash loads the episodes
        auto& game = lurkpaw::GameSingleton::getInstance();
        if (!game.playLevel("Backyard1", std::nullopt, error)) return fail(error.c_str());
        window.run(rt, 200);

        // Both the press and the release get 100 ms of running time, so that the game can see each
        // state; without the second wait a following press could merge with this one.
        auto press = [&](SDL_GameControllerButton b) {
            SDL_JoystickSetVirtualButton(pad, b, 1);
            window.run(rt, 100);
            SDL_JoystickSetVirtualButton(pad, b, 0);
            window.run(rt, 100);
        };
        press(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        if (!rt.focusRing().shown() || !rt.focusRing().focused())
            code = fail("the d-pad did not show the ring");
        // Taps are a budget that counts down: from 10, one press must leave exactly 9. A press
        // that is missed and one that is counted twice both fail.
        double before = game.clickCount;
        press(SDL_CONTROLLER_BUTTON_A);
        if (game.clickCount != before - 1) code = fail("A did not tap");
        // The handle is closed before its device is detached.
        SDL_JoystickClose(pad);
        SDL_JoystickDetachVirtual(index);
        lurkpaw::stopGame();
    }
    std::filesystem::remove_all(data);
    if (code == 0) std::printf("gamepad ok\n");
    return code;
}
