// How the run's score is written on the HUD: rounded half to even, at least seven digits.
#pragma once

#include <string>

namespace qr {

// 1234 → "0001234"; 12345678 → "12345678". Short results stay within the string's inline buffer, so the
// per-frame refresh does not allocate.
std::string FormatScoreSeven(double score);
// Rounded half to even, plain decimal (the next-score-to-beat text).
std::string FormatScorePlain(double score);

}  // namespace qr
