// The saved-values table: values outside their range read as their default, the table holds every key
// once, and values saved together are one commit that a reader (or a restart after a kill) sees whole or
// not at all.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>
#include <string>

#include "engine/io/kv_store.h"
#include "game/platform/device_info_fake.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/saved_values.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// Runs the saved-values table against a real database file and a fake device. The module values,
// the store pointer and the key are static, so SetUp and TearDown both reset what a test may have
// changed.
class SavedValuesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        ASSERT_TRUE(store.Open(dir / "save.db").Ok());
        SaveLoadData::store = &store;
        // The scrambling key comes from the fake device's identifier, so pairs written in a test
        // can be read back after Relaunch.
        SaveLoadData::UseDeviceKey(fake.device.id);
    }
    void TearDown() override {
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
    }
    // Stands in for a restart of the game: memory goes back to its initial values first, so
    // whatever differs from them afterwards was loaded from the store.
    void Relaunch() {
        Modules::RestoreInitialValues();
        Modules::LoadDataSave("No name");
    }

    // Members are destroyed in reverse order, so declaring the directory before the store makes
    // the store go first, while the folder of its file is still there.
    qr::testing::TempDir dir;
    KeyValueStore store;
    ScopedFakeDevice fake;
};

TEST(SavedValuesTable, EveryKeyOnceAndEveryFallbackIsAcceptedByItsOwnCodec) {
    std::set<std::string_view> keys;
    for (const SavedValue& row : SavedValuesTable()) {
        SCOPED_TRACE(std::string(row.key));
        // insert reports false in second when the key was already in the set, which would mean two
        // rows writing to the same saved value.
        EXPECT_TRUE(keys.insert(row.key).second) << "a key in two rows";
        // A row falls back to this text when the saved one is refused, so its own decoder has to
        // accept it.
        EXPECT_TRUE(row.decode(row.fallback));
        ASSERT_NE(row.fields[0], nullptr);
        // Rows are looked up by the address of a field, which is why the first field must not be
        // null and why a field in no row gives a null result.
        EXPECT_EQ(FindSavedValue(row.fields[0]), &row);
    }
    EXPECT_EQ(FindSavedValue(&Modules::run.speedGame), nullptr) << "the run is not saved";
}

TEST(SavedValuesTable, WholeNumbersAreDigitsWithAnOptionalMinusAndInRange) {
    struct Case {
        const char* text;
        long long low, high;
        bool ok;
    };
    // "-5" appears twice to separate form from range: it fails for 0 to 10 and passes for -10 to
    // 10. Leading zeros are fine, but a plus sign, a space or trailing letters are not. The last
    // row does not fit a long long, so it must be refused although the upper limit is LLONG_MAX.
    for (const Case& c : {Case{"0", 0, 10, true}, Case{"007", 0, 10, true}, Case{"10", 0, 10, true},
                          Case{"11", 0, 10, false}, Case{"-5", 0, 10, false}, Case{"-5", -10, 10, true},
                          Case{"12abc", 0, 100000, false}, Case{"", 0, 10, false}, Case{"+3", 0, 10, false},
                          Case{" 3", 0, 10, false}, Case{"99999999999999999999999", 0, LLONG_MAX, false}}) {
        long long value = -1;
        EXPECT_EQ(ParseWholeNumber(c.text, c.low, c.high, value), c.ok) << c.text;
    }
}

// Each value, saved out of its range (or malformed), reads as its default; the values saved beside it stay.
TEST_F(SavedValuesTest, OutOfRangeValuesReadAsTheirDefault) {
    struct Case {
        const char* key;
        const char* saved;
        // Called after Relaunch, so it looks at the value that was loaded and not at the one in
        // memory when the row was saved.
        std::function<bool()> readsDefault;
    };
    // Most rows sit just past a limit or break the form: 2147483648 is one more than a 32-bit int
    // can hold. In records joined by semicolons one bad part is enough, as in "1;-4;0", where the
    // second number is negative.
    const Case cases[] = {
        {"SaveCoin", "-5", [] { return Modules::profile.totalCoin == 0; }},
        {"SaveCoin", "12abc", [] { return Modules::profile.totalCoin == 0; }},
        {"SaveCoin", "2147483648", [] { return Modules::profile.totalCoin == 0; }},
        {"SaveKey", "-1", [] { return Modules::profile.totalKey == 0; }},
        {"SaveSkis", "1e9", [] { return Modules::profile.totalSkis == 5; }},
        {"SaveScore", "-100", [] { return Modules::profile.totalScore == 100; }},
        {"SaveLevelMagnet", "11", [] { return Modules::profile.levelUpgradeMagnet == 0; }},
        {"SaveBodyHero", "9999", [] { return Modules::profile.codeHeroUse == "001"; }},
        {"SaveBodyHero", "a;b", [] { return Modules::profile.codeHeroUse == "001"; }},
        {"SaveHeroUnlock", "001;xyz",
         [] { return Modules::profile.listHeroUnlock == std::vector<std::string>{"001"}; }},
        {"SaveSetVolumeBG", "7", [] { return Modules::settings.volumeBackground == 1; }},
        {"SaveSensitivity", "250", [] { return Modules::settings.valueSensitivity == 60; }},
        {"SaveReducedEffect", "3", [] { return Modules::settings.reducedEffect == 0; }},
        {"SaveIndexRunTerrain", "-3", [] { return Modules::profile.indexRunTerrain == 0; }},
        {"SavePointRunTerrain", "5000000000", [] { return Modules::profile.pointRunTerrain == 0; }},
        {"SavePointHeroTerrain", "999999999", [] { return Modules::profile.pointHeroTerrain == 0; }},
        {"SaveGameGuide", "MAYBE", [] { return Modules::profile.gameGuide == "YES"; }},
        {"SaveBonusWinFirst", "2;0;0", [] { return Modules::profile.bonusFirst == 0; }},
        {"SaveBonusWinFirst", "1;-4;0", [] { return Modules::profile.bonusWin == 0; }},
        {"SaveCheckInviteFB", "90000", [] { return Modules::profile.coinMaxInvite == 5000; }},
        // Records are used as indexes: a saved one that a reply would fail reads as none.
        {"SaveDataMissions", "m;x;99;10;0;500", [] { return Modules::profile.dataMissionsUse.empty(); }},
        {"SaveDataMissions", "m;x;2;0;0;500", [] { return Modules::profile.dataMissionsUse.empty(); }},
        {"SaveDataChallenge", "RUN;5;1,3;x;y", [] { return Modules::profile.dataChallengeUse.empty(); }},
        {"SaveDataChallenge", "R?N;1;1,3;x;y", [] { return Modules::profile.dataChallengeUse.empty(); }},
        {"SaveRaceNow", "1;-2;0", [] { return Modules::race.loseNow == 0; }},
        {"SaveRaceNow", "1;2", [] { return Modules::race.winNow == 0; }},
        {"CodeCountry", "F;R", [] { return Modules::profile.codeCountry.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.saved);
        // Several rows use the same key, so the store is emptied to keep one row's value from
        // reaching the next.
        store.DeleteAll();
        Modules::profile.totalKey = 9;
        // The key count is the neighbour: a valid value saved beside the bad one, which must still
        // be 9 after the relaunch. For the SaveKey row it is itself the value under test, so the
        // last check leaves it out.
        Modules::Save(Modules::profile.totalKey);
        if (std::string_view(c.key) == "SaveKey") store.DeleteAll();
        SaveLoadData::SaveData(c.key, c.saved, true);  // a valid scrambled copy: only the range is wrong
        Relaunch();
        EXPECT_TRUE(c.readsDefault());
        if (std::string_view(c.key) != "SaveKey") {
            EXPECT_EQ(Modules::profile.totalKey, 9) << "its neighbours stay";
        }
    }
}

TEST_F(SavedValuesTest, ValuesSavedTogetherAreOneCommitThatAReaderSeesWholeOrNotAtAll) {
    // The store is still empty here, so this loads the defaults before the test sets its own
    // values.
    Relaunch();
    Modules::profile.totalCoin = 100;
    Modules::Save(Modules::profile.totalCoin);

    // A second connection to the same file sees what a relaunch after a kill would see.
    KeyValueStore reader;
    ASSERT_TRUE(reader.Open(store.Path()).Ok());
    // The counter is static and earlier saves have raised it, so the test compares the difference.
    const std::uint64_t commitsBefore = SaveLoadData::CommitCount();
    {
        // The commit happens when this object goes out of scope, so the braces around it decide
        // when the reader can see the new values.
        SaveLoadData::Transaction together;
        Modules::profile.totalCoin = 5100;
        Modules::Save(Modules::profile.totalCoin);
        Modules::profile.bonusFirst = 1;
        Modules::Save(Modules::profile.bonusFirst);
        SaveLoadData::Flush();  // an inner flush waits for the transaction
        EXPECT_EQ(reader.GetString("SaveCoin"), "100") << "nothing is committed before the transaction ends";
        EXPECT_EQ(reader.GetString("SaveBonusWinFirst"), "");
    }
    // Two saves and a flush inside the transaction add exactly one commit.
    EXPECT_EQ(SaveLoadData::CommitCount(), commitsBefore + 1);
    EXPECT_EQ(reader.GetString("SaveCoin"), "5100");
    // One row can cover several fields: bonusFirst is the first of three parts, and the other two
    // are written with their value of 0.
    EXPECT_EQ(reader.GetString("SaveBonusWinFirst"), "1;0;0");
}

}  // namespace
}  // namespace qr
