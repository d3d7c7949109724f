// List replies as rows: what each kind of line becomes, and the ranks and cache positions of the rows kept.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/services/score_rows.h"

namespace qr {
namespace {

std::string Describe(const std::vector<ScoreRow>& rows) {
    std::string out;
    for (const ScoreRow& r : rows)
        out += r.name + "|" + r.avatar + "|" + r.score + "|" + std::to_string(r.rank) + "|" +
               std::to_string(r.position) + "\n";
    return out;
}

TEST(ScoreRows, EachKindOfReply) {
    struct Case {
        const char* reply;
        const char* rows;  // name|avatar|score|rank|position per row
    };
    for (const Case& c : {
             Case{"", ""},
             Case{"null", ""},
             Case{"Bao;https://a/b.png;2210\nCara;Null;1980\nAnn;Null;1520",
                  "Bao|https://a/b.png|2210|1|0\nCara|Null|1980|2|1\nAnn|Null|1520|3|2\n"},
             Case{"Bao;Null;2210\n", "Bao|Null|2210|1|0\n"},  // a trailing line feed adds no row
             // A blank line still counts for the rank, never for the cache position.
             Case{"\nBao;Null;2210\n\nCara;Null;1980", "Bao|Null|2210|2|0\nCara|Null|1980|4|1\n"},
             Case{"Bao;Null\nCara;Null;1980", "Cara|Null|1980|2|0\n"},  // fewer than three fields: skipped
             Case{"Bao;Null;2210;extra;more", "Bao|Null|2210|1|0\n"},
             // A name broken by a line feed a server let through: the pieces survive as what they are.
             Case{"Jo\nhn;Null;10\nAnn;Null;5", "hn|Null|10|2|0\nAnn|Null|5|3|1\n"},
             Case{";;", "|||1|0\n"},
         }) {
        std::vector<ScoreRow> rows;
        ParseScoreRows(c.reply, rows);
        EXPECT_EQ(Describe(rows), c.rows) << c.reply;
    }
    EXPECT_TRUE(ListHasNoData("null"));
    EXPECT_TRUE(ListHasNoData(""));
    EXPECT_FALSE(ListHasNoData("Null"));
}

TEST(ScoreRows, ScoreValuesAreDecimalIntegers) {
    long long value = 0;
    EXPECT_TRUE(ParseScoreValue("2210", value));
    EXPECT_EQ(value, 2210);
    EXPECT_TRUE(ParseScoreValue("-3", value));
    for (const char* bad : {"", "12.5", "+4", "1e3", " 5", "5 ", "abc", "99999999999999999999"})
        EXPECT_FALSE(ParseScoreValue(bad, value)) << bad;
}

}  // namespace
}  // namespace qr
