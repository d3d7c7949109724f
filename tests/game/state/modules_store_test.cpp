// Loading and saving the player's state: defaults of a fresh install, a round trip of every key across a
// relaunch, tampering (through the store and with the sqlite3 tool), the version and day checks, language
// detection, and the values that used to be lost (names with spaces, records with a line feed, large totals).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "game/platform/device_info_fake.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/saved_values.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// Runs loading and saving against a real database file in a temporary directory, so a test can
// close it, edit it from outside and open it again. The fake device supplies the identifier, the
// clock and the language that a launch sees.
class ModulesStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Modules::world = &world;
        OpenStore();
        SaveLoadData::UseDeviceKey(fake.device.id);  // as a launch would, so values written first verify
    }
    // The static pointers refer to members of this fixture, which are destroyed after TearDown, so
    // they are cleared here before the next test can follow them.
    void TearDown() override {
        SaveLoadData::store = nullptr;
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }
    void OpenStore() {
        ASSERT_TRUE(store.Open(dir / "save.db").Ok());
        SaveLoadData::store = &store;
    }
    // A new launch: the process starts with the initial values and loads the store.
    void Relaunch() {
        // Without this reset a value that the load finds missing or refuses could keep its old
        // content in memory, and a test would pass on data that was not read back. The store stays
        // open; tests that need the file itself read again close and reopen it first.
        Modules::RestoreInitialValues();
        Modules::LoadDataSave("No name");
    }

    // The order matters: members are destroyed in reverse, so the store goes before the directory
    // that holds its file.
    qr::testing::TempDir dir;
    KeyValueStore store;
    ScopedFakeDevice fake;
    World world;
};

TEST_F(ModulesStoreTest, FreshInstallTakesTheDefaults) {
    Relaunch();
    EXPECT_EQ(Modules::profile.totalCoin, 0);
    EXPECT_EQ(Modules::profile.totalKey, 0);
    EXPECT_EQ(Modules::profile.totalSkis, 5);
    EXPECT_EQ(Modules::profile.totalHeadStart, 3);
    EXPECT_EQ(Modules::profile.totalScoreBooster, 0);
    // A fresh install starts with a best score of 100, not 0.
    EXPECT_EQ(Modules::profile.totalScore, 100);
    EXPECT_EQ(Modules::profile.codeHeroUse, "001");
    EXPECT_EQ(Modules::profile.codeSkisUse, "001");
    EXPECT_EQ(Modules::profile.listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::settings.valueSensitivity, 60);
    EXPECT_EQ(Modules::settings.volumeBackground, 1);
    EXPECT_EQ(Modules::settings.volumeAction, 1);
    EXPECT_EQ(Modules::profile.coinMaxInvite, 5000);
    EXPECT_EQ(Modules::profile.gameGuide, "YES");
    EXPECT_EQ(Modules::settings.indexLanguage, 0);
    EXPECT_EQ(Modules::settings.autoCheckLang, 1) << "an English device keeps detecting";
    EXPECT_EQ(Modules::social.fbName, "No name");
    // rfind with position 0 can match only at the very start, so this asks whether the name begins
    // with "Play". The rest of the name is left unchecked.
    EXPECT_EQ(Modules::profile.namePlayOnline.rfind("Play", 0), 0u);
    EXPECT_EQ(Modules::profile.nameRoomOnline.rfind("Room", 0), 0u);
    // With no day saved yet, the first launch counts as a new day and asks for both a mission and
    // a challenge.
    EXPECT_TRUE(Modules::run.newMissions && Modules::run.newChallenge);
    EXPECT_EQ(store.GetInt("SaveVersionCode"), 2);
    // The load derives this key from the device identifier. Saved values are verified with it, so
    // a change in how it is made would turn the values of existing players into missing ones.
    EXPECT_EQ(SaveLoadData::khoaBiMat, "a1b2c");
}

// Every saved value set away from its default, saved by its own operation, and read back by a new launch.
TEST_F(ModulesStoreTest, EveryKeyRoundTripsAcrossARelaunch) {
    Relaunch();
    Modules::profile.totalScore = 4321.5f;  // halves to even: 4322
    Modules::profile.totalCoin = 1250;
    Modules::profile.totalKey = 7;
    Modules::profile.totalSkis = 12;
    Modules::profile.totalHeadStart = 4;
    Modules::profile.totalScoreBooster = 2;
    Modules::profile.codeHeroUse = "003";
    Modules::profile.codeSkisUse = "004";
    // The six levels all differ, so two keys mixed up in saving or loading would show after the
    // relaunch.
    Modules::profile.levelUpgradeRocket = 1;
    Modules::profile.levelUpgradePower = 2;
    Modules::profile.levelUpgradeMagnet = 3;
    Modules::profile.levelUpgradeXPoint = 4;
    Modules::profile.levelUpgradeCable = 5;
    Modules::profile.levelUpgradeSkis = 6;
    Modules::profile.listHeroUnlock = {"001", "003"};
    Modules::profile.listSkisUnlock = {"001", "004", "005"};
    Modules::profile.bonusFacebook = "Yes";
    // Detection is switched off together with choosing a language; left on, it could replace the
    // chosen language with the device's at the next launch.
    Modules::settings.autoCheckLang = 0;
    Modules::settings.indexLanguage = 10;
    Modules::settings.volumeBackground = 0;
    Modules::settings.volumeAction = 0;
    Modules::settings.reducedEffect = 2;
    Modules::settings.valueSensitivity = 35;
    Modules::settings.countryEnemy = 0;
    Modules::settings.curvedWorld = 0;
    Modules::profile.clickRate = 1;
    Modules::profile.coinMaxInvite = 4100;
    Modules::profile.indexTypeTerrain = 2;
    Modules::profile.indexRunTerrain = 17;
    Modules::profile.pointRunTerrain = -12.345f;
    Modules::profile.pointHeroTerrain = 3.5f;
    Modules::profile.listCodeTerrain = "A00;B12;C03";
    Modules::profile.gameGuide = "NO";
    Modules::profile.dataMissionsUse = "m;x;2;10;0;500";
    Modules::profile.dataChallengeUse = "RUN;1;1,3;x;y";
    Modules::profile.dataMissionsOld = "o;x;1;5;1;2";
    Modules::profile.dataChallengeOld = "GO;0;100,200;x;y";
    Modules::profile.namePlayOnline = "Ann";
    Modules::profile.nameRoomOnline = "Den";
    Modules::profile.bonusFirst = 1;
    Modules::profile.bonusWin = 2;
    Modules::profile.totalWin = 12;
    Modules::profile.codeCountry = "FR";
    Modules::race.winNow = 3;
    Modules::race.loseNow = 1;
    Modules::race.failNow = 2;
    // The loop goes through the table of saved values, so a row added there is stored here without
    // a change to this test. Its non-default value above and its check after the relaunch still
    // have to be written by hand.
    for (const SavedValue& row : SavedValuesTable())
        StoreSavedValue(row);
    Modules::SaveSettingValue();
    // The track position is stored as a whole number of thousandths: -12.345 * 1000 = -12345. It
    // is divided again on loading, which is why the check below compares floats with a tolerance.
    EXPECT_EQ(store.GetString("SavePointRunTerrain"), "-12345");
    // The language is saved as a code and not as its index, here "VN" for index 10.
    EXPECT_EQ(store.GetString("SaveSetLanguage"), "VN");
    // Two keys hold three counters each, joined by ";", so their order is part of the saved
    // format: first bonus, win bonus and total wins here, then won, lost and failed races in the
    // next one.
    EXPECT_EQ(store.GetString("SaveBonusWinFirst"), "1;2;12");
    EXPECT_EQ(store.GetString("SaveRaceNow"), "3;1;2");

    store.Close();  // a real restart: the file is read again
    OpenStore();
    Relaunch();
    EXPECT_EQ(Modules::profile.totalScore, 4322);
    EXPECT_EQ(Modules::profile.totalCoin, 1250);
    EXPECT_EQ(Modules::profile.totalKey, 7);
    EXPECT_EQ(Modules::profile.totalSkis, 12);
    EXPECT_EQ(Modules::profile.totalHeadStart, 4);
    EXPECT_EQ(Modules::profile.totalScoreBooster, 2);
    EXPECT_EQ(Modules::profile.codeHeroUse, "003");
    EXPECT_EQ(Modules::profile.codeSkisUse, "004");
    EXPECT_EQ(Modules::profile.levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::profile.levelUpgradePower, 2);
    EXPECT_EQ(Modules::profile.levelUpgradeMagnet, 3);
    EXPECT_EQ(Modules::profile.levelUpgradeXPoint, 4);
    EXPECT_EQ(Modules::profile.levelUpgradeCable, 5);
    EXPECT_EQ(Modules::profile.levelUpgradeSkis, 6);
    EXPECT_EQ(Modules::profile.listHeroUnlock, (std::vector<std::string>{"001", "003"}));
    EXPECT_EQ(Modules::profile.listSkisUnlock, (std::vector<std::string>{"001", "004", "005"}));
    EXPECT_EQ(Modules::profile.bonusFacebook, "Yes");
    EXPECT_EQ(Modules::settings.autoCheckLang, 0);
    EXPECT_EQ(Modules::settings.indexLanguage, 10);
    EXPECT_EQ(Modules::settings.volumeBackground, 0);
    EXPECT_EQ(Modules::settings.volumeAction, 0);
    EXPECT_EQ(Modules::settings.reducedEffect, 2);
    EXPECT_EQ(Modules::settings.valueSensitivity, 35);
    EXPECT_EQ(Modules::settings.countryEnemy, 0);
    EXPECT_EQ(Modules::settings.curvedWorld, 0);
    EXPECT_EQ(Modules::profile.clickRate, 1);
    EXPECT_EQ(Modules::profile.coinMaxInvite, 4100) << "same day: the invite allowance is kept";
    EXPECT_EQ(Modules::profile.indexTypeTerrain, 2);
    EXPECT_EQ(Modules::profile.indexRunTerrain, 17);
    EXPECT_FLOAT_EQ(Modules::profile.pointRunTerrain, -12.345f);
    EXPECT_FLOAT_EQ(Modules::profile.pointHeroTerrain, 3.5f);
    EXPECT_EQ(Modules::profile.listCodeTerrain, "A00;B12;C03");
    EXPECT_EQ(Modules::profile.gameGuide, "NO");
    EXPECT_EQ(Modules::profile.dataMissionsUse, "m;x;2;10;0;500");
    EXPECT_EQ(Modules::profile.dataChallengeUse, "RUN;1;1,3;x;y");
    EXPECT_EQ(Modules::profile.dataMissionsOld, "o;x;1;5;1;2");
    EXPECT_EQ(Modules::profile.dataChallengeOld, "GO;0;100,200;x;y");
    EXPECT_EQ(Modules::profile.namePlayOnline, "Ann");
    EXPECT_EQ(Modules::profile.nameRoomOnline, "Den");
    EXPECT_EQ(Modules::profile.bonusFirst, 1);
    EXPECT_EQ(Modules::profile.bonusWin, 2);
    EXPECT_EQ(Modules::profile.totalWin, 12);
    EXPECT_EQ(Modules::profile.codeCountry, "FR");
    EXPECT_EQ(Modules::race.winNow, 3) << "race counters no post has carried survive a restart";
    EXPECT_EQ(Modules::race.loseNow, 1);
    EXPECT_EQ(Modules::race.failNow, 2);
}

TEST_F(ModulesStoreTest, AHandEditedValueReadsAsMissingAndTheRestStays) {
    Relaunch();
    Modules::profile.totalCoin = 1250;
    Modules::profile.totalKey = 9;
    Modules::Save(Modules::profile.totalCoin);
    Modules::Save(Modules::profile.totalKey);
    // This writes to the store directly and bypasses SaveLoadData, so the new text no longer
    // matches what was recorded when 1250 was saved. The load then falls back to the default of 0,
    // neither trusting 999999 nor recovering 1250. The keys are verified on their own and stay at
    // 9.
    store.SetString("SaveCoin", "999999");
    store.Flush();
    Relaunch();
    EXPECT_EQ(Modules::profile.totalCoin, 0);
    EXPECT_EQ(Modules::profile.totalKey, 9);
}

TEST_F(ModulesStoreTest, EditingTheFileWithSqliteMakesOnlyThatValueMissing) {
    // The shell's exit status tells whether the tool exists; without it the test is skipped, not
    // failed.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    Relaunch();
    Modules::profile.totalCoin = 1250;
    Modules::profile.totalKey = 9;
    Modules::profile.totalSkis = 14;
    Modules::profile.codeHeroUse = "002";
    Modules::profile.namePlayOnline = "Ann Lee";
    Modules::Save(Modules::profile.totalCoin);
    Modules::Save(Modules::profile.totalKey);
    Modules::Save(Modules::profile.totalSkis);
    Modules::Save(Modules::profile.codeHeroUse);
    Modules::Save(Modules::profile.namePlayOnline);
    // The path is taken before closing. The store is then closed so that nothing it holds open or
    // in memory can block the other process or hide its edit.
    const std::filesystem::path file = store.Path();
    store.Close();

    // The path is in single quotes for the shell, and the statement is in double quotes because
    // its own SQL strings need the single ones.
    const std::string command =
        "sqlite3 '" + file.string() + "' \"UPDATE entries SET value = '5000000' WHERE key = 'SaveCoin';\"";
    ASSERT_EQ(std::system(command.c_str()), 0);

    OpenStore();
    EXPECT_EQ(store.GetString("SaveCoin"), "5000000") << "the edit reached the file";
    Relaunch();
    EXPECT_EQ(Modules::profile.totalCoin, 0);
    EXPECT_EQ(Modules::profile.totalKey, 9);
    EXPECT_EQ(Modules::profile.totalSkis, 14);
    EXPECT_EQ(Modules::profile.codeHeroUse, "002");
    EXPECT_EQ(Modules::profile.namePlayOnline, "AnnLee") << "spaces are removed when the name is read";
}

TEST_F(ModulesStoreTest, AFileFromAnotherDeviceResetsEveryScrambledValue) {
    Relaunch();
    Modules::profile.totalCoin = 1250;
    Modules::profile.codeHeroUse = "002";
    Modules::Save(Modules::profile.totalCoin);
    Modules::Save(Modules::profile.codeHeroUse);
    // The next load takes its key from the device again, so values saved under the old identifier
    // no longer verify, although nothing in the file has changed. Both fall back to their
    // defaults, 0 coins and hero "001".
    fake.device.id = "ffff0000ffff0000";
    Relaunch();
    EXPECT_EQ(Modules::profile.totalCoin, 0);
    EXPECT_EQ(Modules::profile.codeHeroUse, "001");
}

TEST_F(ModulesStoreTest, AnOtherVersionDiscardsTheTrackPositionButKeepsTheHeroHeight) {
    Relaunch();
    Modules::profile.indexTypeTerrain = 1;
    Modules::profile.indexRunTerrain = 5;
    Modules::profile.pointRunTerrain = 40.25f;
    Modules::profile.pointHeroTerrain = 2.5f;
    Modules::profile.listCodeTerrain = "A00;A01";
    Modules::Save(Modules::profile.indexTypeTerrain);
    Modules::Save(Modules::profile.indexRunTerrain);
    Modules::Save(Modules::profile.pointRunTerrain);
    Modules::Save(Modules::profile.pointHeroTerrain);
    Modules::Save(Modules::profile.listCodeTerrain);

    Relaunch();  // same version: kept
    EXPECT_EQ(Modules::profile.indexRunTerrain, 5);
    EXPECT_EQ(Modules::profile.listCodeTerrain, "A00;A01");

    // The version is kept as a plain integer, so the test can set it directly. Any launch writes
    // 2, so a 1 stands for a save made by another version.
    store.SetInt("SaveVersionCode", 1);
    Relaunch();
    // Terrain type, index, position and code list describe one place on the track together, so
    // they are dropped as a group; keeping some of them would mix an old position with a new list.
    EXPECT_EQ(Modules::profile.indexTypeTerrain, 0);
    EXPECT_EQ(Modules::profile.indexRunTerrain, 0);
    EXPECT_EQ(Modules::profile.pointRunTerrain, 0);
    EXPECT_EQ(Modules::profile.listCodeTerrain, "");
    EXPECT_FLOAT_EQ(Modules::profile.pointHeroTerrain, 2.5f);
    // The load writes the current version back, so the track is discarded once and not again at
    // each later launch.
    EXPECT_EQ(store.GetInt("SaveVersionCode"), 2);
}

TEST_F(ModulesStoreTest, ANewDayRefillsInvitesAndAsksForNewMissions) {
    fake.device.now = {2025, 2, 28, 21, 0, 0};
    Relaunch();
    // The day is saved as day;month;year without leading zeros.
    EXPECT_EQ(store.GetString("SaveOldDay"), "28;2;2025");
    Modules::profile.coinMaxInvite = 300;
    Modules::Save(Modules::profile.coinMaxInvite);

    fake.device.now = {2025, 2, 28, 23, 0, 0};  // same day
    Relaunch();
    EXPECT_FALSE(Modules::run.newMissions || Modules::run.newChallenge);
    EXPECT_EQ(Modules::profile.coinMaxInvite, 300);

    // From 28 February to 1 March the day number falls from 28 to 1, so a comparison has to weigh
    // the year first, then the month, then the day.
    fake.device.now = {2025, 3, 1, 8, 0, 0};
    Relaunch();
    EXPECT_TRUE(Modules::run.newMissions && Modules::run.newChallenge);
    EXPECT_EQ(Modules::profile.coinMaxInvite, 5000);
    EXPECT_EQ(store.GetString("SaveOldDay"), "1;3;2025");

    // Saved through SaveData, the text passes its verification, so it is the missing year that
    // makes it unusable. The default day used in its place lies before today, so the launch counts
    // as a new day.
    SaveLoadData::SaveData("SaveOldDay", "1;3", true);  // fewer than three fields: the default day
    Relaunch();
    EXPECT_TRUE(Modules::run.newMissions);
}

// Setting the clock back is no new day: the completed mission is not offered (and paid) again, and the
// saved day stays, so moving the clock forward to it again is no new day either.
TEST_F(ModulesStoreTest, AnEarlierDayIsNoNewDay) {
    fake.device.now = {2025, 3, 1, 8, 0, 0};
    Relaunch();
    EXPECT_TRUE(Modules::run.newMissions);
    // The three cases are an earlier month with a higher day number, an earlier year with a higher
    // month and day, and the same day at an earlier hour. Comparing the day or the month alone
    // would take the first two for later days.
    for (const LocalDateTime earlier : {LocalDateTime{2025, 2, 28, 8, 0, 0},
                                        LocalDateTime{2024, 12, 31, 8, 0, 0}, LocalDateTime{2025, 3, 1, 7}}) {
        fake.device.now = earlier;
        Relaunch();
        EXPECT_FALSE(Modules::run.newMissions || Modules::run.newChallenge)
            << earlier.year << "-" << earlier.month;
        EXPECT_EQ(store.GetString("SaveOldDay"), "1;3;2025");
    }
    fake.device.now = {2026, 1, 1, 8, 0, 0};  // a later year with an earlier month and day
    Relaunch();
    EXPECT_TRUE(Modules::run.newMissions);
    EXPECT_EQ(store.GetString("SaveOldDay"), "1;1;2026");
}

// A clock set back (a time-zone change, a corrected clock) is not a new day: it neither refills the daily
// invite coins nor, once set right again, refills them a second time.
TEST_F(ModulesStoreTest, AClockSetBackNeitherRefillsNorDoublesTheDailyCounters) {
    // Half past midnight is chosen so that setting the clock back one hour also changes the date.
    fake.device.now = {2025, 3, 2, 0, 30, 0};
    Relaunch();
    // 300 is neither the full allowance of 5000 nor empty, so a refill at any of the launches
    // below would show.
    Modules::profile.coinMaxInvite = 300;
    Modules::Save(Modules::profile.coinMaxInvite);

    fake.device.now = {2025, 3, 1, 23, 30, 0};  // an hour back, over midnight
    Relaunch();
    EXPECT_FALSE(Modules::run.newMissions || Modules::run.newChallenge);
    EXPECT_EQ(Modules::profile.coinMaxInvite, 300);
    EXPECT_EQ(store.GetString("SaveOldDay"), "2;3;2025") << "the later day stays the saved one";

    // Had the launch before this one saved 1 March, 2 March would now look like a new day and the
    // allowance would go back to 5000.
    fake.device.now = {2025, 3, 2, 1, 0, 0};  // set right again, the same day as before
    Relaunch();
    EXPECT_FALSE(Modules::run.newMissions);
    EXPECT_EQ(Modules::profile.coinMaxInvite, 300);

    fake.device.now = {2026, 1, 1, 9, 0, 0};
    Relaunch();
    EXPECT_EQ(Modules::profile.coinMaxInvite, 5000) << "a later day still refills";
}

TEST_F(ModulesStoreTest, LanguageDetectionAdoptsTheDeviceLanguageWithoutWipingSettings) {
    // Played in English first: settings changed and saved, detection still pending.
    Relaunch();
    // All three settings are moved away from their defaults, so a detection that reset the
    // settings while adopting the language would be caught.
    Modules::settings.valueSensitivity = 20;
    Modules::settings.volumeBackground = 0;
    Modules::settings.curvedWorld = 0;
    Modules::SaveSettingValue();

    fake.device.language = DeviceLanguage::french;
    Relaunch();
    EXPECT_EQ(Modules::settings.indexLanguage, 2);
    // Adopting a language ends detection: the flag goes from 1 to 0. The load saves both the code
    // and the flag itself, as the next two checks show, without waiting for the player to save the
    // settings.
    EXPECT_EQ(Modules::settings.autoCheckLang, 0);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "FR");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckLanguage", true), "0");
    EXPECT_EQ(Modules::settings.valueSensitivity, 20) << "saved settings survive the detection";
    EXPECT_EQ(Modules::settings.volumeBackground, 0);
    EXPECT_EQ(Modules::settings.curvedWorld, 0);

    // Choosing English later sticks even on the French device.
    Modules::settings.indexLanguage = 0;
    Modules::SaveSettingValue();
    // The device is still French at this launch. English holds because detection was switched off
    // when French was adopted.
    Relaunch();
    EXPECT_EQ(Modules::settings.indexLanguage, 0);
}

TEST_F(ModulesStoreTest, SavedLanguageCodesAndSupport) {
    SaveLoadData::SaveData("SaveSetLanguage", "XX", true);
    Relaunch();
    EXPECT_EQ(Modules::settings.indexLanguage, 0) << "an unknown code is English";

    SaveLoadData::SaveData("SaveSetLanguage", "DE", true);
    Relaunch();
    // Nothing has switched detection off in this test, yet the saved code wins: on an English
    // device a pending detection leaves the language alone.
    EXPECT_EQ(Modules::settings.indexLanguage, 3);
}

TEST_F(ModulesStoreTest, NamesWithSpacesAndRecordsWithALineFeedSurviveARestart) {
    Relaunch();
    Modules::profile.namePlayOnline = "Ann Lee";
    Modules::profile.nameRoomOnline = "My Room";
    // A line feed in a field the game does not read (the server's own part of the record).
    Modules::profile.dataMissionsUse = "m\nx;y\r\n;2;10;0;500";
    Modules::profile.dataChallengeOld = "ÉTÉ;1;1,3;x;y\r\n";
    Modules::Save(Modules::profile.namePlayOnline);
    Modules::Save(Modules::profile.nameRoomOnline);
    Modules::Save(Modules::profile.dataMissionsUse);
    Modules::Save(Modules::profile.dataChallengeOld);
    // The file is closed and opened again so that the line feeds and accented letters really pass
    // through the database, not just through memory.
    store.Close();
    OpenStore();
    Relaunch();
    EXPECT_EQ(Modules::profile.namePlayOnline, "AnnLee");
    EXPECT_EQ(Modules::profile.nameRoomOnline, "MyRoom");
    // Unlike the names, which lose their spaces on loading, the records must come back byte for
    // byte, including the carriage returns. Loading does not judge what they say either: the next
    // record has letters without tokens and is still returned whole.
    EXPECT_EQ(Modules::profile.dataMissionsUse, "m\nx;y\r\n;2;10;0;500");
    EXPECT_EQ(Modules::profile.dataChallengeOld, "ÉTÉ;1;1,3;x;y\r\n");
}

TEST_F(ModulesStoreTest, AShortDeviceIdentifierStillGivesAWorkingKey) {
    // Identifiers shorter than the five characters of the key must still give a full key. It must
    // also be the same at each launch, because the coins saved after the first load are verified
    // with the key made by the second.
    for (const char* id : {"", "7", "ab12"}) {
        fake.device.id = id;
        Relaunch();
        EXPECT_EQ(SaveLoadData::khoaBiMat.size(), 5u) << id;
        Modules::profile.totalCoin = 321;
        Modules::Save(Modules::profile.totalCoin);
        Relaunch();
        EXPECT_EQ(Modules::profile.totalCoin, 321) << id;
    }
}

TEST_F(ModulesStoreTest, LargeTotalsKeepEveryDigit) {
    Relaunch();
    Modules::profile.totalCoin = 16777217;  // the first integer a float cannot hold
    // Above 2^24 a float can hold only even numbers, and fewer still above 2^25, so these odd
    // totals would change if saving or loading passed through one. 2147483647, the largest 32-bit
    // integer, would even round up past its own range.
    Modules::profile.totalKey = 20000001;
    Modules::profile.totalSkis = 2147483647;
    Modules::profile.totalHeadStart = 33554433;
    Modules::profile.totalScoreBooster = 16777219;
    Modules::Save(Modules::profile.totalCoin);
    Modules::Save(Modules::profile.totalKey);
    Modules::Save(Modules::profile.totalSkis);
    Modules::Save(Modules::profile.totalHeadStart);
    Modules::Save(Modules::profile.totalScoreBooster);
    Relaunch();
    EXPECT_EQ(Modules::profile.totalCoin, 16777217);
    EXPECT_EQ(Modules::profile.totalKey, 20000001);
    EXPECT_EQ(Modules::profile.totalSkis, 2147483647);
    EXPECT_EQ(Modules::profile.totalHeadStart, 33554433);
    EXPECT_EQ(Modules::profile.totalScoreBooster, 16777219);
}

TEST_F(ModulesStoreTest, BestScoreRoundsHalvesToEven) {
    struct Case {
        float score;
        const char* stored;
    };
    // Rounding halves upwards would turn 100.5 into 101, so the first case tells the two rules
    // apart, while 101.5 gives 102 under both. 3000000000 is above the 32-bit limit of 2147483647
    // and is exact as a float.
    for (const Case& c :
         {Case{100.5f, "100"}, Case{101.5f, "102"}, Case{99.4f, "99"}, Case{3000000000.0f, "3000000000"}}) {
        Modules::profile.totalScore = c.score;
        Modules::Save(Modules::profile.totalScore);
        EXPECT_EQ(store.GetString("SaveScore"), c.stored);
    }
    // The loop saved four scores under one key, so the relaunch reads the last one.
    Relaunch();
    EXPECT_EQ(Modules::profile.totalScore, 3000000000.0f) << "a score past the 32-bit range reads back";
}

TEST_F(ModulesStoreTest, WinCountersNeedThreeFields) {
    // The text is saved properly and passes its verification, but has two fields where three are
    // needed. The counters are taken all together or not at all, so the 1 and the 4 are not used
    // and all three stay at 0.
    SaveLoadData::SaveData("SaveBonusWinFirst", "1;4", true);
    Relaunch();
    EXPECT_EQ(Modules::profile.bonusFirst, 0);
    EXPECT_EQ(Modules::profile.bonusWin, 0);
    EXPECT_EQ(Modules::profile.totalWin, 0);
}

}  // namespace
}  // namespace qr
