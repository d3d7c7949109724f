/*
 * Turns a score into rounded decimal text, collecting the digits last to first and reversing them
 * at the end.
 */
#include "game/track/score_text.h"

#include <cstdint>

#include "engine/core/math.h"

namespace qr {

namespace {

std::string Format(double score, int minDigits) {
    std::int64_t value = Mathf::RoundToInt64(score);
    const bool negative = value < 0;
    // Adding 1 before negating keeps the lowest int64 from overflowing: -5 becomes 4, then 5.
    std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    // Zeros go in before the sign, so -42 with seven digits reads -0000042.
    while (n < minDigits)
        digits[n++] = '0';
    if (negative) digits[n++] = '-';
    std::string out(static_cast<std::size_t>(n), '0');
    for (int i = 0; i < n; ++i)
        out[static_cast<std::size_t>(i)] = digits[n - 1 - i];
    return out;
}

}  // namespace

std::string FormatScoreSeven(double score) {
    return Format(score, 7);
}
std::string FormatScorePlain(double score) {
    return Format(score, 1);
}

}  // namespace qr
