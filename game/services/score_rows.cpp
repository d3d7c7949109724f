/*
 * Turns a score-list reply into rows and a score field into a number, copying the row texts out so
 * they outlive the reply buffer.
 */
#include "game/services/score_rows.h"

#include <charconv>

namespace qr {

bool ListHasNoData(std::string_view reply) {
    return reply.empty() || reply == "null";
}

void ParseScoreRows(std::string_view reply, std::vector<ScoreRow>& rows) {
    rows.clear();
    if (ListHasNoData(reply)) return;
    int line = 0;
    // The counter steps on skipped lines too. A reply without a final line feed ends the loop with
    // start one past the size, hence `<=` costs nothing but one empty piece after a trailing feed.
    for (std::size_t start = 0; start <= reply.size(); ++line) {
        std::size_t end = reply.find('\n', start);
        if (end == std::string_view::npos) end = reply.size();
        const std::string_view piece = reply.substr(start, end - start);
        start = end + 1;
        if (piece.empty()) continue;
        const std::size_t first = piece.find(';');
        const std::size_t second = first == std::string_view::npos ? first : piece.find(';', first + 1);
        if (second == std::string_view::npos) continue;  // fewer than three fields cannot be shown
        const std::size_t third = piece.find(';', second + 1);
        ScoreRow row;
        row.name = std::string(piece.substr(0, first));
        row.avatar = std::string(piece.substr(first + 1, second - first - 1));
        row.score = std::string(
            piece.substr(second + 1, third == std::string_view::npos ? third : third - second - 1));
        // For "a;b;9\n\nc;d;7" the ranks are 1 and 3, the positions 0 and 1.
        row.rank = line + 1;
        row.position = static_cast<int>(rows.size());
        rows.push_back(std::move(row));
    }
}

bool ParseScoreValue(std::string_view text, long long& value) {
    if (text.empty() || text.front() == '+') return false;
    long long parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Trailing characters ("12a") and overflow both fail, leaving `value` untouched.
    if (error != std::errc{} || end != text.data() + text.size()) return false;
    value = parsed;
    return true;
}

}  // namespace qr
