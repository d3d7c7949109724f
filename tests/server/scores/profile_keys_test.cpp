// The profile secrets and names: fresh keys and ids of the right shape that do not repeat, the key's hash,
// and invitation codes read back as people type them.
#include "server/scores/profile_keys.h"

#include <gtest/gtest.h>

#include <set>

namespace qr::server {
namespace {

TEST(ProfileKeys, FreshValuesHaveTheirShapeAndDoNotRepeat) {
    std::set<std::string> keys, ids, codes;
    for (int i = 0; i < 200; ++i) {
        auto key = NewProfileKey();
        auto id = NewPublicId();
        auto code = NewInvitationCode();
        ASSERT_TRUE(key && id && code);
        EXPECT_TRUE(IsProfileKey(key.Value())) << key.Value();
        EXPECT_TRUE(IsPublicId(id.Value())) << id.Value();
        EXPECT_TRUE(ReadInvitationCode(code.Value())) << code.Value();
        keys.insert(key.Value());
        ids.insert(id.Value());
        codes.insert(code.Value());
    }
    EXPECT_EQ(keys.size(), 200u);
    EXPECT_EQ(ids.size(), 200u);
    EXPECT_EQ(codes.size(), 200u);
}

TEST(ProfileKeys, TheHashIsSha256InHex) {
    EXPECT_EQ(HashProfileKey("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(SameHash(HashProfileKey("k"), HashProfileKey("k")));
    EXPECT_FALSE(SameHash(HashProfileKey("k"), HashProfileKey("K")));
    EXPECT_FALSE(SameHash("abc", "abcd"));
}

TEST(ProfileKeys, InvitationCodesReadAsTyped) {
    const struct {
        const char* typed;
        const char* code;  // "" refused
    } cases[] = {
        {"7K4M-9P2X", "7K4M9P2X"},
        {"7k4m9p2x", "7K4M9P2X"},
        {" 7k4m 9p2x ", "7K4M9P2X"},
        {"OILO-0000",
         "0110"
         "0000"},
        {"7K4M-9P2", ""},
        {"7K4M-9P2XX", ""},
        {"7K4U-9P2X", ""},  // U is not in the alphabet
        {"7K4M;9P2X", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        auto code = ReadInvitationCode(c.typed);
        if (*c.code) {
            ASSERT_TRUE(code) << c.typed;
            EXPECT_EQ(*code, c.code);
            EXPECT_EQ(ShowInvitationCode(*code).size(), 9u);
        } else {
            EXPECT_FALSE(code) << c.typed;
        }
    }
}

}  // namespace
}  // namespace qr::server
