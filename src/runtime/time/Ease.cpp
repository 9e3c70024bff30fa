/*
 * Maps a tween's linear progress to eased progress, and turns a curve's text name into the enum
 * value that selects its formula.
 */
#include "runtime/time/Ease.h"

#include <cmath>

namespace runtime {

double applyEase(Ease e, double t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::QuadIn:
            return t * t;
        case Ease::QuadOut:
            return t * (2 - t);
        case Ease::QuadInOut:
            // The halves meet at 0.5: at t = 0.5 the second gives -1 + 3 * 0.5 = 0.5, and at 0.75
            // it gives 0.875.
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::CubicOut: {
            double u = t - 1;
            return u * u * u + 1;
        }
        case Ease::SineInOut:
            return -(std::cos(M_PI * t) - 1) / 2;
        case Ease::BackOut: {
            const double c1 = 1.70158, c3 = c1 + 1;
            double u = t - 1;
            // Passes 1 before settling: t = 0.5 gives u = -0.5 and about 1.088.
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

// The match is exact and case-sensitive; out keeps its old value when no name matches.
bool parseEase(const std::string& n, Ease& out) {
    static const std::pair<const char*, Ease> names[] = {
        {"linear", Ease::Linear},       {"quadIn", Ease::QuadIn},     {"quadOut", Ease::QuadOut},
        {"quadInOut", Ease::QuadInOut}, {"cubicOut", Ease::CubicOut}, {"sineInOut", Ease::SineInOut},
        {"backOut", Ease::BackOut},
    };
    for (auto& [name, e] : names)
        if (n == name) {
            out = e;
            return true;
        }
    return false;
}

}  // namespace runtime
