#pragma once

// Which of SDL's keys and pad buttons is which of the game's named keys.

#include <SDL.h>

#include "runtime/platform/KeyNames.h"

namespace platform {

// Escape, Backspace and the Android back key are "back"; the arrows the focus ring's moves;
// Return, the keypad's Enter and Space "enter"; M and F11. Null for any other key.
const runtime::NamedKey* sdlNamedKey(SDL_Keycode key);
// The d-pad moves the ring, A taps, B and Back are "back", Start "pause". Null for the rest.
const runtime::NamedKey* sdlNamedButton(Uint8 button);
// The left stick pushed past the middle along one axis (-1 or 1): a move of the ring.
const runtime::NamedKey* sdlNamedStick(bool horizontal, int direction);

}  // namespace platform
