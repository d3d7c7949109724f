// The score-list reply the game parses: one "name;avatar;value" line per row, best first, rows joined by
// line feeds; "null" when there is no row. Stored names and avatars are cleaned on the way in
// (text_cleaning.h), so a row always has exactly three fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qr::server {

struct ScoreRow {
    std::string name;
    std::string avatar;
    std::int64_t value = 0;  // best score, or wins in the race list
};

// `publicBaseUrl` ("https://host/", may be empty): an avatar stored as a server path ("/Avatars/..", for
// pictures the server will host itself) is sent as that address followed by the path.
std::string FormatScoreRows(const std::vector<ScoreRow>& rows, std::string_view publicBaseUrl);

}  // namespace qr::server
