/*
 * Writes score rows as the game's reply text in one pass, completing avatars stored as server
 * paths with the public address.
 */
#include "server/scores/score_rows.h"

namespace qr::server {

std::string FormatScoreRows(const std::vector<ScoreRow>& rows, std::string_view publicBaseUrl) {
    if (rows.empty()) return "null";
    std::string text;
    text.reserve(rows.size() * 48);
    for (const ScoreRow& row : rows) {
        if (!text.empty()) text += '\n';
        text += row.name;
        text += ';';
        if (row.avatar.starts_with('/') && !publicBaseUrl.empty()) {
            text += publicBaseUrl;
            text.append(row.avatar, 1);
        } else {
            text += row.avatar;
        }
        text += ';';
        text += std::to_string(row.value);
    }
    return text;
}

}  // namespace qr::server
