/*
 * Turns SDL key codes, controller buttons and stick pushes into one shared set of named keys
 * through stateless lookups, so the left arrow, d-pad left and a stick pushed left all ask
 * runtime::namedKey for "left".
 */
#include "platform/sdl/SdlKeys.h"

namespace platform {

const runtime::NamedKey* sdlNamedKey(SDL_Keycode key) {
    switch (key) {
        // Escape pauses and resumes a level; Backspace is the back key; Android's back a phone's.
        case SDLK_ESCAPE:
            return runtime::namedKey("escape");
        case SDLK_BACKSPACE:
            return runtime::namedKey("back");
        case SDLK_AC_BACK:
            return runtime::namedKey("phoneback");
        // A keycode, not a scancode: it follows the letter M wherever the keyboard layout puts it.
        case SDLK_m:
            return runtime::namedKey("m");
        case SDLK_F11:
            return runtime::namedKey("f11");
        case SDLK_LEFT:
            return runtime::namedKey("left");
        case SDLK_RIGHT:
            return runtime::namedKey("right");
        case SDLK_UP:
            return runtime::namedKey("up");
        case SDLK_DOWN:
            return runtime::namedKey("down");
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
        case SDLK_SPACE:
            return runtime::namedKey("enter");
        default:
            return nullptr;
    }
}

// The cases are SDL_GameController button values; a raw joystick's button index is numbered
// differently and would match the wrong ones.
const runtime::NamedKey* sdlNamedButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return runtime::namedKey("left");
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return runtime::namedKey("right");
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return runtime::namedKey("up");
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return runtime::namedKey("down");
        case SDL_CONTROLLER_BUTTON_A:
            return runtime::namedKey("enter");
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return runtime::namedKey("back");
        // No keyboard key above gives "pause"; Escape has its own name.
        case SDL_CONTROLLER_BUTTON_START:
            return runtime::namedKey("pause");
        default:
            return nullptr;
    }
}

// Only the sign of direction counts and there is no null result for a centred stick: 0 would give
// "left" or "up", so call it only for a real push.
const runtime::NamedKey* sdlNamedStick(bool horizontal, int direction) {
    if (horizontal) return runtime::namedKey(direction > 0 ? "right" : "left");
    // SDL's vertical stick axis grows downwards, so 1 is "down".
    return runtime::namedKey(direction > 0 ? "down" : "up");
}

}  // namespace platform
