#pragma once

#include <string>

namespace runtime {

// Easing curves: progress 0..1 in, eased progress out.
enum class Ease { Linear, QuadIn, QuadOut, QuadInOut, CubicOut, SineInOut, BackOut };

double applyEase(Ease e, double t);
// "quadOut" -> Ease::QuadOut; false for an unknown name.
bool parseEase(const std::string& name, Ease& out);

}  // namespace runtime
