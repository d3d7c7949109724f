/*
 * Pins the exact text that form encoding yields, first by appending single strings to an empty
 * buffer, then by building a whole form. In these cases letters, digits and *-._ pass through, a
 * space becomes + and other bytes become %XX in upper-case hex.
 */
#include "engine/io/web_form.h"

#include <gtest/gtest.h>

namespace qr {
namespace {

TEST(WebForm, EncodesEveryKeyAndValueInOrder) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"", ""},
        {"two words", "two+words"},
        {"a&b=c", "a%26b%3Dc"},
        {"50%+1", "50%25%2B1"},
        {"safe*-._", "safe*-._"},
        {"~/?#;", "%7E%2F%3F%23%3B"},
        {"ü日", "%C3%BC%E6%97%A5"},
        {"line\nfeed\r", "line%0Afeed%0D"},
    };
    for (const Case& c : cases) {
        std::string out;
        AppendFormEncoded(out, c.text);
        EXPECT_EQ(out, c.encoded) << c.text;
    }

    WebForm form{{"table", "useZephtrack"}, {"name", "A B&score=999"}};
    form.Add("score", 12).Add("", "");
    EXPECT_EQ(form.Encode(), "table=useZephtrack&name=A+B%26score%3D999&score=12&=");
}

TEST(WebForm, EncodesBytesOutsideAscii) {
    std::string out;
    // The explicit length keeps all three bytes; without it the string would end at the leading
    // zero.
    AppendFormEncoded(out, std::string("\0\x7F\xFF", 3));
    EXPECT_EQ(out, "%00%7F%FF");
    EXPECT_EQ(WebForm().Encode(), "");
}

}  // namespace
}  // namespace qr
