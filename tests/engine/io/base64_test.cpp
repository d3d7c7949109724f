// Base 64: the RFC's own examples both ways, every length round trip, and the texts a strict decoder refuses.
#include "engine/io/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace qr {
namespace {

// Copies by iterator range, so the length comes from the view and not from a terminator.
std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64, TheStandardsExamples) {
    const struct {
        const char* plain;
        const char* encoded;
    } cases[] = {{"", ""},
                 {"f", "Zg=="},
                 {"fo", "Zm8="},
                 {"foo", "Zm9v"},
                 {"foob", "Zm9vYg=="},
                 {"fooba", "Zm9vYmE="},
                 {"foobar", "Zm9vYmFy"}};
    // Lengths 0 to 6 go through the three endings: no padding, two signs and one sign.
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeBase64(Bytes(c.plain)), c.encoded);
        auto decoded = DecodeBase64(c.encoded);
        ASSERT_TRUE(decoded) << c.encoded;
        EXPECT_EQ(*decoded, Bytes(c.plain));
    }
}

TEST(Base64, EveryByteAndLengthRoundTrips) {
    std::vector<std::uint8_t> bytes;
    // Starts with the empty input and adds a byte per pass, up to 299. As 37 is odd, the first 256
    // bytes appended are all different, which covers each byte value.
    for (int i = 0; i < 300; ++i) {
        auto decoded = DecodeBase64(EncodeBase64(bytes));
        ASSERT_TRUE(decoded) << i;
        EXPECT_EQ(*decoded, bytes);
        bytes.push_back(static_cast<std::uint8_t>(i * 37));
    }
}

TEST(Base64, RefusesWhatIsNotExactlyAnEncoding) {
    // The last two have correct length and padding but leave non-zero bits in the final digit,
    // which an encoder would have set to zero.
    for (const char* text :
         {"Zg=", "Zg", "Z===", "=Zg=", "Zg==Zg==", "Zm 9v", "Zm9v\n", "Zm9-", "Zh==", "Zm9="}) {
        EXPECT_FALSE(DecodeBase64(text)) << text;
    }
    // The explicit length keeps the zero bytes in the view. Without it the text would end at the
    // valid "Zm8=" and decode.
    EXPECT_FALSE(DecodeBase64(std::string_view("Zm8=\0\0\0\0", 8)));
}

}  // namespace
}  // namespace qr
