// The scrambler and the plain + scrambled pair: key stretching, round trips, tamper detection and the
// escape that lets values outside the alphabet survive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/kv_store.h"
#include "engine/io/paths.h"
#include "game/platform/device_info.h"
#include "game/state/save_load_data.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

using S = SaveLoadData;

TEST(SaveLoadDataCodec, AlphabetHoldsSixtySevenDistinctCharacters) {
    // The count is also the modulus of the scrambler, so copies already stored depend on both the
    // size and the order of the alphabet.
    EXPECT_EQ(S::banKyTu.size(), 67u);
    // This also proves there are no duplicates: a character present twice would have one index for
    // two positions, and one of the two comparisons would fail.
    for (std::size_t i = 0; i < S::banKyTu.size(); ++i)
        EXPECT_EQ(S::IndexInAlphabet(S::banKyTu[i]), static_cast<int>(i));
    for (char c : std::string(";-.,/09azAZ"))
        EXPECT_GE(S::IndexInAlphabet(c), 0) << c;
    // The last one is the first byte of a two-byte UTF-8 character, which is negative where char
    // is signed; it must still give -1.
    for (char c : std::string(" _~\n\xC3"))
        EXPECT_EQ(S::IndexInAlphabet(c), -1);
}

TEST(SaveLoadDataCodec, KeyShiftsStretchTheKeyAndSkipForeignCharacters) {
    auto idx = [](char c) { return S::IndexInAlphabet(c); };
    struct Case {
        std::string text, key;
        std::vector<int> shifts;
    };
    // The result has one shift per text character. In the "a b" row the key is stretched over four
    // places as "a b" and then "a"; the space yields nothing, so three shifts move up and the
    // fourth place keeps 0.
    const std::vector<Case> cases = {
        {"abcdefg", "12", {1, 2, 1, 2, 1, 2, 1}},            // shorter key: repeated whole, then in part
        {"abc", "xyz12", {idx('x'), idx('y'), idx('z')}},    // longer key: cut
        {"abcd", "a b", {idx('a'), idx('b'), idx('a'), 0}},  // a space adds nothing; the tail stays 0
        {"abc", "", {0, 0, 0}},                              // no key: no shift, no division by zero
        {"", "abc", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(S::ViTriPhanTuKhoa(c.text, c.key), c.shifts) << c.text << "/" << c.key;
}

TEST(SaveLoadDataCodec, ScrambleRoundTripsAndWrapsAroundTheAlphabet) {
    const std::string all(S::banKyTu);
    // The keys include both ends of the alphabet: "0" has index 0 and shifts nothing, while "/"
    // has index 66 and makes every character but the first wrap.
    for (const char* key : {"a1b2c", "zzzzz", "/", "0"}) {
        const std::string scrambled = S::MaHoaVigenere(all, key);
        EXPECT_EQ(scrambled.size(), all.size());
        EXPECT_EQ(S::GiaiMaVigenere(scrambled, key), all) << key;
    }
    EXPECT_EQ(S::MaHoaVigenere("/", "1"), "0") << "index 66 + 1 wraps to 0";
    EXPECT_EQ(S::MaHoaVigenere("123", "00000"), "123");
    // Dropping characters makes scrambling lossy for such text, so it has to go through
    // EscapeToAlphabet first if it is to be read back.
    EXPECT_EQ(S::MaHoaVigenere("a b", "00000"), "ab") << "characters outside the alphabet are dropped";
}

TEST(SaveLoadDataCodec, EscapeCoversEveryByteAndOnlyUsesTheAlphabet) {
    std::string every;
    // The cast turns 128 to 255 into negative values where char is signed, so the escape has to
    // treat its input as unsigned bytes to get two proper hex digits.
    for (int b = 1; b < 256; ++b)
        every += static_cast<char>(b);
    const std::string escaped = S::EscapeToAlphabet(every);
    EXPECT_TRUE(S::FitsAlphabet(escaped));
    EXPECT_EQ(S::UnescapeFromAlphabet(escaped), every);
    // A byte outside the alphabet becomes a slash and two hex digits, so a space (0x20) gives
    // "/20". The slash is in the alphabet but must be escaped too, as "/2F", or the reader could
    // not tell it from the start of an escape.
    EXPECT_EQ(S::EscapeToAlphabet("a b/"), "a/20b/2F");
    // An escape cut off after one digit gives no value, and neither does one whose two characters
    // are not hex digits; the caller gets an empty optional, not a partial text.
    EXPECT_FALSE(S::UnescapeFromAlphabet("ab/2").has_value());
    EXPECT_FALSE(S::UnescapeFromAlphabet("ab/zz").has_value());
    EXPECT_EQ(S::IndexInAlphabet(S::kEscapedMarker), -1) << "no old scrambled copy can start with the marker";
}

// Long identifiers are cut to their first five characters; short ones are filled from the start of
// "Qr7Lw". So "ab" takes three filler characters and an empty identifier takes all five.
TEST(SaveLoadDataCodec, DeviceKeyIsFiveCharactersEvenFromAShortIdentifier) {
    EXPECT_EQ(S::KeyFromDeviceIdentifier("0123456789abcdef"), "01234");
    EXPECT_EQ(S::KeyFromDeviceIdentifier("ab"), "abQr7");
    EXPECT_EQ(S::KeyFromDeviceIdentifier(""), "Qr7Lw");
}

// The key comes from the desktop identifier: it must be stable, long enough and made of alphabet characters.
TEST(DesktopDevice, IdentifierIsStableHexadecimal) {
    qr::testing::TempDir dir;
    Paths::SetDataDir(dir.Path());
    DeviceInfo::Use(nullptr);
    const std::string id = DeviceInfo::Current().DeviceUniqueIdentifier();
    EXPECT_EQ(id, DeviceInfo::Current().DeviceUniqueIdentifier());
    EXPECT_GE(id.size(), 16u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    // The data directory is static state, so it is cleared here to keep later tests from using
    // this test's folder.
    Paths::SetDataDir({});
}

TEST(DesktopDevice, LocaleNamesMapToSystemLanguages) {
    struct Case {
        const char* locale;
        DeviceLanguage language;
    };
    // The encoding suffix does not matter and the region may be absent, as in "vi". For Chinese
    // the region decides: TW gives the traditional language and CN the simplified one.
    for (const Case& c :
         {Case{"fr_FR.UTF-8", DeviceLanguage::french}, Case{"zh_TW", DeviceLanguage::chineseTraditional},
          Case{"zh_CN.UTF-8", DeviceLanguage::chineseSimplified}, Case{"vi", DeviceLanguage::vietnamese},
          Case{"pt_BR", DeviceLanguage::portuguese}, Case{"xx_YY", DeviceLanguage::unknown},
          Case{"", DeviceLanguage::unknown}}) {
        EXPECT_EQ(LanguageFromLocaleName(c.locale), c.language) << c.locale;
    }
}

TEST(DesktopDevice, CalendarArithmetic) {
    EXPECT_TRUE((LocalDateTime{2024, 2, 29, 0, 0, 0}).IsValid());
    EXPECT_FALSE((LocalDateTime{2025, 2, 29, 0, 0, 0}).IsValid());
    EXPECT_FALSE((LocalDateTime{2025, 13, 1, 0, 0, 0}).IsValid());
    EXPECT_EQ((LocalDateTime{2025, 1, 1, 0, 0, 0}).SecondsSince({2024, 12, 31, 23, 59, 0}), 60);
    // 2024 is a leap year, so 29 February lies between the two dates and the gap is two days, or
    // 172800 seconds. The next check swaps the dates and expects the same size with a minus sign.
    EXPECT_EQ((LocalDateTime{2024, 3, 1, 0, 0, 0}).SecondsSince({2024, 2, 28, 0, 0, 0}), 2 * 86400);
    EXPECT_EQ((LocalDateTime{2024, 2, 28, 0, 0, 0}).SecondsSince({2024, 3, 1, 0, 0, 0}), -2 * 86400);
}

// Gives each test an empty in-memory store and a fixed key. SaveLoadData keeps both as static
// state, so they must be set before a test and put back after it.
class SaveLoadDataStore : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(store.OpenInMemory().Ok());
        S::store = &store;
        S::khoaBiMat = "f00d1";
    }
    void TearDown() override {
        // TearDown runs before the fixture's members are destroyed, so the static pointer is
        // cleared while the store it points to still exists.
        S::store = nullptr;
        S::RestoreInitialKey();
    }
    KeyValueStore store;
};

TEST_F(SaveLoadDataStore, AlphabetValuesKeepTheOriginalFormat) {
    S::SaveData("SaveCoin", "1250", true);
    EXPECT_EQ(store.GetString("SaveCoin"), "1250");
    // The scrambled copy lies beside the plain one, under the same key with "mh" added. A value
    // made of alphabet characters is scrambled directly, without marker or escape, which keeps
    // pairs in this format readable.
    EXPECT_EQ(store.GetString("SaveCoinmh"), S::MaHoaVigenere("1250", "f00d1"));
    EXPECT_EQ(S::LoadData("SaveCoin", true), "1250");
    // A pair written the original way (by an older build) reads back.
    store.SetString("SaveHeroUnlock", "001;003");
    store.SetString("SaveHeroUnlockmh", S::MaHoaVigenere("001;003", "f00d1"));
    EXPECT_EQ(S::LoadData("SaveHeroUnlock", true), "001;003");
}

TEST_F(SaveLoadDataStore, ValuesOutsideTheAlphabetSurvive) {
    // Each value holds at least one character the alphabet lacks: a space, a line feed, a
    // non-ASCII letter or "~".
    for (const std::string value : {"Play 12", "1;2;3,4;5;6\n", "Tiếng Việt", "a/b~c", "~"}) {
        S::SaveData("Value", value, true);
        EXPECT_EQ(store.GetString("Value"), value) << "the plain copy stays plain";
        // The marker at the front tells LoadData to unescape after unscrambling. It cannot be
        // mistaken for data, since a directly scrambled copy holds alphabet characters and nothing
        // else.
        EXPECT_EQ(store.GetString("Valuemh").front(), S::kEscapedMarker);
        EXPECT_EQ(S::LoadData("Value", true), value);
    }
}

TEST_F(SaveLoadDataStore, ADisagreeingPairReadsAsMissing) {
    S::SaveData("SaveCoin", "1250", true);
    S::SaveData("NetworkNamePlay", "Ann Lee", true);
    // Changing just the plain copy leaves the scrambled one decoding to "1250", so the two
    // disagree and the checked read returns an empty text. The name below does the same for the
    // escaped form.
    store.SetString("SaveCoin", "999999");
    EXPECT_EQ(S::LoadData("SaveCoin", true), "");
    store.SetString("NetworkNamePlay", "Bob Lee");
    EXPECT_EQ(S::LoadData("NetworkNamePlay", true), "");
    store.SetString("NetworkNamePlaymh", "~zz");
    EXPECT_EQ(S::LoadData("NetworkNamePlay", true), "") << "a malformed escaped copy is missing, not a crash";

    S::SaveData("SaveKey", "7", true);
    S::khoaBiMat = "other";
    EXPECT_EQ(S::LoadData("SaveKey", true), "") << "written under another device's key";
    // Passing false skips the comparison and returns the plain copy, so a changed key does not
    // matter here.
    EXPECT_EQ(S::LoadData("SaveKey", false), "7");
}

TEST_F(SaveLoadDataStore, EmptyValuesAndDeletedValuesReadAsMissing) {
    S::SaveData("SaveCodeRunTerrain", "", true);
    // A stored empty value and a missing key both read as an empty text, so a caller cannot tell
    // them apart.
    EXPECT_EQ(S::LoadData("SaveCodeRunTerrain", true), "");
    S::SaveData("SaveIndexRunTerrain", "4", true);
    S::DeleteVar("SaveIndexRunTerrain");
    EXPECT_FALSE(store.HasKey("SaveIndexRunTerrain"));
    EXPECT_FALSE(store.HasKey("SaveIndexRunTerrainmh"));
    S::store = nullptr;
    EXPECT_EQ(S::LoadData("SaveKey", true), "") << "no store: everything is missing";
    S::SaveData("SaveKey", "1", true);  // and writes are dropped without a crash
}

}  // namespace
}  // namespace qr
