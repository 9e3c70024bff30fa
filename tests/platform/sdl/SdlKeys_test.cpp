/*
 * Checks by table how SDL keycodes, game controller buttons and stick directions turn into the
 * runtime's named keys, including inputs that have none.
 */
#include "platform/sdl/SdlKeys.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Turns a null key into "none", so the tables can list unmapped inputs beside the mapped ones.
std::string nameOf(const runtime::NamedKey* k) {
    return k ? k->name : "none";
}

TEST(SdlKeysTest, TheKeyboardsAndThePadsKeysByName) {
    // Names need not be unique: Return, keypad Enter and Space all give "enter".
    const std::pair<SDL_Keycode, const char*> keys[] = {
        {SDLK_ESCAPE, "escape"}, {SDLK_BACKSPACE, "back"}, {SDLK_AC_BACK, "phoneback"}, {SDLK_m, "m"},
        {SDLK_F11, "f11"},       {SDLK_LEFT, "left"},      {SDLK_RIGHT, "right"},       {SDLK_UP, "up"},
        {SDLK_DOWN, "down"},     {SDLK_RETURN, "enter"},   {SDLK_KP_ENTER, "enter"},    {SDLK_SPACE, "enter"},
        {SDLK_q, "none"},        {SDLK_F1, "none"}};
    for (auto [key, name] : keys) EXPECT_EQ(nameOf(sdlNamedKey(key)), name) << SDL_GetKeyName(key);

    const std::pair<SDL_GameControllerButton, const char*> buttons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "right"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "down"},
        {SDL_CONTROLLER_BUTTON_A, "enter"},        {SDL_CONTROLLER_BUTTON_B, "back"},
        {SDL_CONTROLLER_BUTTON_BACK, "back"},      {SDL_CONTROLLER_BUTTON_START, "pause"},
        {SDL_CONTROLLER_BUTTON_X, "none"}};
    for (auto [button, name] : buttons) EXPECT_EQ(nameOf(sdlNamedButton(button)), name) << button;

    // True selects the horizontal axis; the second argument is the direction, positive meaning
    // right or down, as on SDL's stick axes.
    EXPECT_EQ(nameOf(sdlNamedStick(true, 1)), "right");
    EXPECT_EQ(nameOf(sdlNamedStick(true, -1)), "left");
    EXPECT_EQ(nameOf(sdlNamedStick(false, 1)), "down");
    EXPECT_EQ(nameOf(sdlNamedStick(false, -1)), "up");
}

}  // namespace
}  // namespace platform
