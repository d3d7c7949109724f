// The rows of a score-list reply: lines separated by line feeds, fields by ";" (name; avatar address;
// score as shown), best first. The client survives any reply: blank lines and lines of fewer than three
// fields are skipped, fields after the third are ignored, and nothing in a row is used as an index.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qr {

struct ScoreRow {
    std::string name;
    std::string avatar;  // an image address, or "Null"
    std::string score;   // as the server wrote it
    // The rank shown: the number of the reply line the row came from (blank lines counted, as always).
    int rank = 0;
    // The row's own place among the rows kept, from 0: where its picture goes in the list's avatar cache.
    int position = 0;
};

// "null" or nothing: the list has no data (its page shows the loading state).
bool ListHasNoData(std::string_view reply);

// The reply's rows in the server's order (cleared first).
void ParseScoreRows(std::string_view reply, std::vector<ScoreRow>& rows);

// A score field as a decimal integer (an optional "-", then digits, nothing else); false otherwise.
bool ParseScoreValue(std::string_view text, long long& value);

}  // namespace qr
