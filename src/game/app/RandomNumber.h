#pragma once

// Moved to game/core: this name stays only until the levels include it from there.
#include "game/core/RandomNumber.h"
