#pragma once

namespace lurkpaw {

// Uniform integers from an inclusive range, drawn from the runtime's generator (so --seed
// repeats them).
class RandomNumber {
public:
    static int randomNumWithin(int min, int max);
    int randomRange(int min, int max);
    int random() const;

private:
    int m_min = 0;
    int m_max = 0;
};

}  // namespace lurkpaw
