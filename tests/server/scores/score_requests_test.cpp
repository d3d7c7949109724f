// The score endpoints' input checks: form decoding, the typed requests, and the cleaning of names and
// avatar addresses that keeps every stored value safe inside a ";"-separated, line-fed list.
#include "server/scores/score_requests.h"

#include <gtest/gtest.h>

#include <string>

#include "server/scores/form_body.h"
#include "server/scores/text_cleaning.h"

namespace qr::server {
namespace {

// A body that does not parse is reported as a failure here, then replaced by an empty form so the
// test can go on. The report matters in tests that expect a refusal: without it, a typing slip in
// the body would look like the refusal they wait for.
FormBody Form(std::string_view body) {
    auto form = FormBody::Parse(body);
    EXPECT_TRUE(form.Ok()) << body << ": " << form.Error();
    return form.Ok() ? form.Value() : FormBody{};
}

// A post that passes all checks. RefusesHostileFields changes one field of it at a time, so a
// refusal can be put down to that field.
constexpr std::string_view kGoodPost =
    "table=useZephtrack&idUser=0a1b2c&name=Ann&avatar=Null&score=1200&country=US&win=1&lose=2&fail=3";

TEST(FormBody, DecodesFieldsInOrderWithEscapes) {
    FormBody form = Form("table=useZephtrack&name=Ann+Lee%3B%0A&&empty=&flag");
    // The four are table, name, empty and flag: the gap in "&&" adds no field, and a key without
    // "=" counts as one with an empty value.
    ASSERT_EQ(form.Fields().size(), 4u);
    // Decoding hands over the ";" and line feed unchanged. Making them harmless is the later job
    // of text cleaning.
    EXPECT_EQ(form.Find("name"), "Ann Lee;\n");
    EXPECT_EQ(form.Find("empty"), "");
    EXPECT_EQ(form.Find("flag"), "");
    // An absent key gives no value at all, which callers can tell apart from the empty value of a
    // key that was sent.
    EXPECT_FALSE(form.Find("missing"));
}

TEST(FormBody, RefusesWhatItCannotReadSafely) {
    struct Case {
        std::string body;
        std::string why;
    };
    const Case cases[] = {
        {"score=1&score=999999", "a repeated key must not let the second value win"},
        {"name=%G1", "bad hex digit"},
        {"name=%4", "cut-short escape"},
        {"name=abc%", "escape at the very end"},
        {"=value", "a value without a name"},
        {std::string(5000, 'a'), "over the size cap"},
        {"a=1&b=2&c=3&d=4&e=5&f=6&g=7&h=8&i=9&j=10&k=11&l=12&m=13&n=14&o=15&p=16&q=17", "too many fields"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(FormBody::Parse(c.body).Ok()) << c.why;
}

TEST(ScorePostInput, ReadsTheGamesPost) {
    // The empty second argument takes the default limits, which the bounds in the tests below rely
    // on.
    auto post = ReadScorePost(Form(kGoodPost), {});
    ASSERT_TRUE(post.Ok()) << post.Error();
    EXPECT_EQ(post->idUser, "0a1b2c");
    EXPECT_EQ(post->name, "Ann");
    EXPECT_EQ(post->avatar, "Null");
    EXPECT_EQ(post->country, "US");
    EXPECT_EQ(post->score, 1200);
    EXPECT_EQ(post->win, 1);
    EXPECT_EQ(post->lose, 2);
    EXPECT_EQ(post->fail, 3);
}

// Each row replaces one field of the game's post; the post must then be refused.
TEST(ScorePostInput, RefusesHostileFields) {
    struct Case {
        std::string field;
        std::string value;
    };
    // Several rows sit just past a limit: 129 characters for an id, 2000000001 for a score, 1001
    // for wins. That score still fits in 32 bits, so it must be refused by a range check and not
    // by overflow. Numbers must be plain digits throughout: signs, spaces, fractions, exponents
    // and hex are refused.
    const Case cases[] = {
        {"table", "players"},
        {"table", ""},
        {"idUser", ""},
        {"idUser", "Null"},
        {"idUser", "a;b"},
        {"idUser", "x' OR 1=1 --"},
        {"idUser", std::string(129, 'a')},
        {"score", "-1"},
        {"score", "12.5"},
        {"score", "1e9"},
        {"score", " 5"},
        {"score", "+5"},
        {"score", "2000000001"},
        {"score", "99999999999999999999999"},
        {"score", "0x10"},
        {"score", ""},
        {"win", "-1"},
        {"win", "1001"},
        {"lose", "two"},
        {"fail", "3 "},
    };
    for (const Case& c : cases) {
        FormBody base = Form(kGoodPost);
        std::string body;
        for (const FormField& field : base.Fields()) {
            if (!body.empty()) body += '&';
            body += field.key + "=";
            std::string value = field.key == c.field ? c.value : field.value;
            // Each byte of the value is escaped so that it reaches the check as written. "+5" is
            // sent as "%2B%35"; a bare "+" would decode to a space and test something else.
            for (char ch : value) {
                char escaped[4];
                // The four chars hold "%", two hex digits and the closing zero. The cast keeps a
                // byte above 0x7F from widening to a negative number and printing as more than two
                // digits.
                std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(ch));
                body += escaped;
            }
        }
        EXPECT_FALSE(ReadScorePost(Form(body), {}).Ok()) << c.field << "=" << c.value;
    }
}

TEST(ScorePostInput, MissingRaceCountersAreZeroAndMissingScoreIsRefused) {
    auto post = ReadScorePost(Form("table=useZephtrack&idUser=ab&score=5"), {});
    ASSERT_TRUE(post.Ok()) << post.Error();
    EXPECT_EQ(post->win + post->lose + post->fail, 0);
    EXPECT_EQ(post->name, kNamelessPlayer);
    EXPECT_EQ(post->country, "Null");
    EXPECT_FALSE(ReadScorePost(Form("table=useZephtrack&idUser=ab"), {}).Ok());
}

TEST(ScorePostInput, BadCountryIsStoredAsNull) {
    // "%3B" decodes to ";". A bad country does not cost the player the score, unlike a bad id or
    // number, which refuses the whole post.
    auto post = ReadScorePost(Form("table=useZephtrack&idUser=ab&score=5&country=U%3BS"), {});
    ASSERT_TRUE(post.Ok());
    EXPECT_EQ(post->country, "Null");
}

TEST(ListInput, LimitIsClampedAndTableChecked) {
    struct Case {
        std::string body;
        int limit;  // -1: refused
    };
    // A number out of range is pulled to the nearest end: -5 becomes 1 and 100000 becomes 100. A
    // value that is no number, or has too many digits to read as one, is refused, and a missing
    // limit means 30.
    const Case cases[] = {
        {"table=useZephtrack&limit=30", 30},
        {"table=useZephtrack", 30},
        {"table=useZephtrack&limit=0", 1},
        {"table=useZephtrack&limit=-5", 1},
        {"table=useZephtrack&limit=100000", 100},
        {"table=useZephtrack&limit=99999999999999999999", -1},
        {"table=useZephtrack&limit=ten", -1},
        {"table=MissionsoMav&limit=30", -1},
        {"limit=30", -1},
    };
    for (const Case& c : cases) {
        // The last argument says whether the list is for one country; with false, as here, no
        // country is asked for.
        auto query = ReadListQuery(Form(c.body), {}, false);
        if (c.limit < 0) {
            EXPECT_FALSE(query.Ok()) << c.body;
        } else {
            ASSERT_TRUE(query.Ok()) << c.body << ": " << query.Error();
            EXPECT_EQ(query->limit, c.limit) << c.body;
        }
    }
}

TEST(ListInput, CountryListNeedsACountryCode) {
    EXPECT_EQ(ReadListQuery(Form("table=useZephtrack&limit=30&country=CN"), {}, true)->country, "CN");
    EXPECT_FALSE(ReadListQuery(Form("table=useZephtrack&limit=30"), {}, true).Ok());
    // A list request has no fallback for a broken country, whereas a score post stores "Null" for
    // it.
    EXPECT_FALSE(ReadListQuery(Form("table=useZephtrack&country=C%0AN"), {}, true).Ok());
}

TEST(TextCleaning, NamesCannotBreakARow) {
    struct Case {
        std::string raw;
        std::string cleaned;
    };
    // Separators, line breaks and control characters become spaces, a run of them gives one, and
    // the ends are trimmed. If nothing is left, the fallback name is used. The "bell" literal is
    // split because a hex escape would otherwise take the "e" of "end" as another digit.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"Ann;Null;99999\nMallory", "Ann Null 99999 Mallory"},
        {"  tab\there\r\n ", "tab here"},
        {"bell\x07\x7f"
         "end",
         "bell end"},
        {"\xC2\x85next-line", "next-line"},  // U+0085 NEL is a line break in some views
        {"para\xE2\x80\xA9"
         "sep",
         "para sep"},                                                                      // U+2029
        {"caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC"},  // kept as is
        {"bad\xFF\xC3"
         "utf8",
         "bad utf8"},  // stray bytes are dropped
        {"\xC0\xBB"
         "overlong",
         "overlong"},  // an overlong ";" is not let through
        {";;;\n", "Player"},
        {"", "Player"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanDisplayName(c.raw, 64, "Player"), c.cleaned) << c.raw;
}

TEST(TextCleaning, LongNamesAreCutOnACharacterBoundary) {
    std::string raw;
    for (int i = 0; i < 40; ++i)
        raw += "\xE6\x97\xA5";  // 3 bytes each
    const std::string cleaned = CleanDisplayName(raw, 64, "Player");
    // 64 bytes hold 21 whole characters, or 63 bytes; a 22nd would need 66. Cutting at exactly 64
    // would leave a broken character behind.
    EXPECT_EQ(cleaned.size(), 63u);
    // Cleaning a cleaned name changes nothing, so it does not matter if a name passes through
    // twice.
    EXPECT_EQ(CleanDisplayName(cleaned, 64, "Player"), cleaned);
}

TEST(TextCleaning, AvatarsMustBeShortHttpAddresses) {
    struct Case {
        std::string raw;
        bool kept;
    };
    // An address is kept whole or replaced by "Null", never repaired. The last one has 320
    // characters against the limit of 256.
    const Case cases[] = {
        {"https://graph.example.org/123/picture?type=small", true},
        {"http://example.org/a.png", true},

        {"Null", false},
        {"", false},
        {"ftp://example.org/a.png", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://user:pw@example.org/a.png", false},
        {"https://example.org/a;b.png", false},
        {"https://example.org/a\nb.png", false},
        {"https://example.org/a b.png", false},
        {"https://example.org/\"onerror", false},
        {"https://example.org/" + std::string(300, 'a'), false},
    };
    for (const Case& c : cases) {
        const std::string cleaned = CleanAvatarUrl(c.raw, 256);
        EXPECT_EQ(cleaned, c.kept ? c.raw : "Null") << c.raw;
    }
    // The scheme is matched in any case and stored in lower case, while host and path keep their
    // letters.
    EXPECT_EQ(CleanAvatarUrl("HTTPS://Example.org/A.png", 256), "https://Example.org/A.png");
}

}  // namespace
}  // namespace qr::server
