/*
 * Turns mission and challenge text into checked records. Each parser splits the text into an exact
 * number of fields, then passes the numbers through ParseRecordNumber with their ranges; the first
 * failure yields nullopt, so no half-filled record gets out.
 */
#include "game/state/mission_records.h"

#include <array>

namespace qr {

namespace {

// Splits at every ";" into exactly N pieces; false when there are more or fewer.
template <std::size_t N>
bool SplitExactly(std::string_view text, std::array<std::string_view, N>& parts) {
    // A trailing ";" counts as one more, empty piece: with N = 2, "A;B" passes and "A;B;" fails.
    // The pieces are views into `text` and live only as long as it does.
    std::size_t count = 0;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(';', start);
        if (count == N) return false;
        parts[count++] = text.substr(start, end == std::string_view::npos ? end : end - start);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return count == N;
}

bool ParseRewardKind(std::string_view text, int& kind) {
    return ParseRecordNumber(text, 0, kRewardKinds - 1, kind);
}

}  // namespace

// Nine digits reach at most 999,999,999, which fits a 32-bit int, so the sum cannot overflow.
// `value` is written only on success.
bool ParseRecordNumber(std::string_view text, int low, int high, int& value) {
    if (text.empty() || text.size() > 9) return false;
    int parsed = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        parsed = parsed * 10 + (c - '0');
    }
    if (parsed < low || parsed > high) return false;
    value = parsed;
    return true;
}

std::optional<MissionRecord> ParseMissionRecord(std::string_view text, const RecordRules& rules) {
    std::array<std::string_view, 6> fields;
    if (!SplitExactly(text, fields)) return std::nullopt;
    MissionRecord record;
    // The order matters: the kind must pass its range check before it indexes kRewardCeiling. For
    // "a;b;3;20;1;5" the item is 3, the count 20, and the amount 5 is checked against kind 1's
    // ceiling of 1,000.
    if (rules.missionItemKinds < 1 ||
        !ParseRecordNumber(fields[2], 0, rules.missionItemKinds - 1, record.itemIndex) ||
        !ParseRecordNumber(fields[3], 1, kMissionCountMax, record.count) ||
        !ParseRewardKind(fields[4], record.rewardKind) ||
        !ParseRecordNumber(fields[5], 1, kRewardCeiling[record.rewardKind], record.amount))
        return std::nullopt;
    return record;
}

std::optional<ChallengeRecord> ParseChallengeRecord(std::string_view text, const RecordRules& rules) {
    std::array<std::string_view, 5> fields;
    if (!SplitExactly(text, fields)) return std::nullopt;
    ChallengeRecord record;
    const std::string_view word = fields[0];
    if (word.empty() || word.size() > kChallengeWordMax) return std::nullopt;
    for (char letter : word)
        if (rules.letters.find(letter) == std::string_view::npos) return std::nullopt;
    record.word = std::string(word);
    if (!ParseRewardKind(fields[1], record.rewardKind)) return std::nullopt;
    const std::string_view range = fields[2];
    const std::size_t comma = range.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const int ceiling = kRewardCeiling[record.rewardKind];
    // A second comma fails here: "5,10,20" leaves "10,20" as the maximum, which is not all digits.
    if (!ParseRecordNumber(range.substr(0, comma), 1, ceiling, record.minAmount) ||
        !ParseRecordNumber(range.substr(comma + 1), 1, ceiling, record.maxAmount) ||
        record.minAmount > record.maxAmount)
        return std::nullopt;
    return record;
}

}  // namespace qr
