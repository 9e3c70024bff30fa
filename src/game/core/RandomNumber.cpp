/*
 * Scales a random fraction to a whole number between two bounds.
 */
#include "game/core/RandomNumber.h"

#include <cmath>

#include "runtime/Runtime.h"

namespace lurkpaw {

int RandomNumber::randomNumWithin(int min, int max) {
    double r = runtime::Runtime::current().random();
    // The + 1 makes max reachable: for 3 to 5, a draw of 0.99 gives floor(2.97) + 3 = 5.
    return static_cast<int>(std::floor(r * (max - min + 1))) + min;
}

int RandomNumber::randomRange(int min, int max) {
    m_min = min;
    m_max = max;
    return random();
}

int RandomNumber::random() const {
    return randomNumWithin(m_min, m_max);
}

}  // namespace lurkpaw
