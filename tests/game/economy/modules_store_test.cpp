// Loading and saving the player's state: defaults of a fresh install, a round trip of every key across a
// relaunch, tampering (through the store and with the sqlite3 tool), the version and day checks, language
// detection, and the values that used to be lost (names with spaces, records with a line feed, large totals).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "game/core/modules.h"
#include "game/core/seams.h"
#include "game/economy/save_load_data.h"
#include "game/platform/device_info_fake.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// Drives the static state in Modules through a real KeyValueStore file in a temporary directory.
// Tests set fields, call the matching Save operations and then Relaunch, which wipes memory and
// loads again, so a value set by the test can come back only through the store. SaveLoadData sits
// between the two with a key taken from the device identifier, and a value that does not verify
// under that key loads as its default. Modules, SaveLoadData and gameSeams are global, so SetUp
// points them at the fixture's objects and TearDown undoes this before those objects are
// destroyed.
class ModulesStoreTest : public ::testing::Test {
  protected:
    // Static state outlives a test, so it is reset before anything is attached to it. The store
    // has to be open and the key set by the end, because some tests save a value before their
    // first Relaunch.
    void SetUp() override {
        Modules::RestoreInitialValues();
        gameSeams = GameSeams{};
        // Three languages get a code here and the rest give "Null". The tests later expect FR to
        // be saved for language index 2 and VN for index 10.
        gameSeams.language.toCountryCode = [](DeviceLanguage language) -> std::string {
            switch (language) {
                case DeviceLanguage::french:
                    return "FR";
                case DeviceLanguage::english:
                    return "US";
                case DeviceLanguage::vietnamese:
                    return "VN";
                default:
                    return "Null";
            }
        };
        Modules::world = &world;
        OpenStore();
        SaveLoadData::UseDeviceKey(fake.device.id);  // as a launch would, so values written first verify
    }
    // googletest calls TearDown before it destroys the fixture's members, so the global pointers
    // are cleared while store and world still exist.
    void TearDown() override {
        SaveLoadData::store = nullptr;
        Modules::world = nullptr;
        gameSeams = GameSeams{};
        Modules::RestoreInitialValues();
    }
    // Also used to reopen the same file after store.Close(). A failed ASSERT leaves this helper
    // only, not the test that called it, and SaveLoadData::store is then not set here.
    void OpenStore() {
        ASSERT_TRUE(store.Open(dir / "save.db").Ok());
        SaveLoadData::store = &store;
    }
    // A new launch: the process starts with the initial values and loads the store.
    void Relaunch() {
        // Memory is wiped before the load; otherwise a key that was never saved would still show
        // the value the test had just assigned. The store stays open, so a test that wants the
        // file read again must close and reopen it first.
        Modules::RestoreInitialValues();
        Modules::LoadDataSave();
    }

    // Members are destroyed in reverse order, so the store goes before the directory that holds
    // its file. Keep dir declared first.
    qr::testing::TempDir dir;
    KeyValueStore store;
    ScopedFakeDevice fake;
    World world;
};

// The store is empty here, so what is read back is the initial state plus whatever the first load
// fills in and writes, such as the version code.
TEST_F(ModulesStoreTest, FreshInstallTakesTheDefaults) {
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(Modules::totalScore, 100);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::volumeBackground, 1);
    EXPECT_EQ(Modules::volumeAction, 1);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::indexLanguage, 0);
    EXPECT_EQ(Modules::autoCheckLang, 1) << "an English device keeps detecting";
    EXPECT_EQ(Modules::fbName, "No name");
    // rfind with position 0 can match only at the start, so this is a prefix test. The rest of the
    // generated name is left open.
    EXPECT_EQ(Modules::namePlayOnline.rfind("Play", 0), 0u);
    EXPECT_EQ(Modules::nameRoomOnline.rfind("Room", 0), 0u);
    EXPECT_TRUE(Modules::newMissions && Modules::newChallenge);
    EXPECT_EQ(store.GetInt("SaveVersionCode"), 2);
    EXPECT_EQ(SaveLoadData::khoaBiMat, "a1b2c");
}

// Every saved value set away from its default, saved by its own operation, and read back by a new launch.
TEST_F(ModulesStoreTest, EveryKeyRoundTripsAcrossARelaunch) {
    // This first launch stamps the version and the day. The second one then finds both unchanged;
    // another version would clear the track position and another day would refill coinMaxInvite.
    Relaunch();
    Modules::totalScore = 4321.5f;  // halves to even: 4322
    Modules::totalCoin = 1250;
    Modules::totalKey = 7;
    Modules::totalSkis = 12;
    Modules::totalHeadStart = 4;
    Modules::totalScoreBooster = 2;
    Modules::codeHeroUse = "003";
    Modules::codeSkisUse = "004";
    Modules::levelUpgradeRocket = 1;
    Modules::levelUpgradePower = 2;
    Modules::levelUpgradeMagnet = 3;
    Modules::levelUpgradeXPoint = 4;
    Modules::levelUpgradeCable = 5;
    Modules::levelUpgradeSkis = 6;
    Modules::listHeroUnlock = {"001", "003"};
    Modules::listSkisUnlock = {"001", "004", "005"};
    Modules::bonusFacebook = "Yes";
    // Detection is switched off so that the next launch takes the saved language and does not look
    // at the device again.
    Modules::autoCheckLang = 0;
    Modules::indexLanguage = 10;
    Modules::volumeBackground = 0;
    Modules::volumeAction = 0;
    Modules::reducedEffect = 2;
    Modules::valueSensitivity = 35;
    Modules::countryEnemy = 0;
    Modules::curvedWorld = 0;
    Modules::clickRate = 1;
    Modules::coinMaxInvite = 4100;
    Modules::indexTypeTerrain = 2;
    Modules::indexRunTerrain = 17;
    Modules::pointRunTerrain = -12.345f;
    Modules::pointHeroTerrain = 3.5f;
    Modules::listCodeTerrain = "A00;B12;C03";
    Modules::gameGuide = "NO";
    Modules::dataMissionsUse = "m;x;2;10;0;500";
    Modules::dataChallengeUse = "RUN;1;1,3;x;y";
    Modules::dataMissionsOld = "o;x;1;5;1;2";
    Modules::dataChallengeOld = "GO;0;100,200;x;y";
    Modules::namePlayOnline = "Ann";
    Modules::nameRoomOnline = "Den";
    Modules::bonusFirst = 1;
    Modules::bonusWin = 2;
    Modules::totalWin = 12;
    // The list holds plain function pointers of one type, so the functions must be static and
    // share a signature. Some cover several fields: SaveSettingValue includes the language, and
    // SaveBonusWinFirst joins three numbers in one record. A new saved field needs its value
    // above, its operation here if it has its own, and its check after the relaunch.
    for (auto save : {&Modules::SaveScore,
                      &Modules::SaveCoin,
                      &Modules::SaveKey,
                      &Modules::SaveSkis,
                      &Modules::SaveHeadStart,
                      &Modules::SaveScoreBooster,
                      &Modules::SaveBodyHero,
                      &Modules::SaveSkisHero,
                      &Modules::SaveLevelRocket,
                      &Modules::SaveLevelPower,
                      &Modules::SaveLevelMagnet,
                      &Modules::SaveLevelXPoint,
                      &Modules::SaveLevelCable,
                      &Modules::SaveLevelSkis,
                      &Modules::SaveListHeroUnlock,
                      &Modules::SaveListSkisUnlock,
                      &Modules::SaveBonusFacebook,
                      &Modules::SaveCheckLanguage,
                      &Modules::SaveSettingValue,
                      &Modules::SaveRateGame,
                      &Modules::SaveCheckInviteFB,
                      &Modules::SaveIndexTypeTerrain,
                      &Modules::SaveIndexRunTerrain,
                      &Modules::SavePointRunTerrain,
                      &Modules::SavePointHeroTerrain,
                      &Modules::SaveCodeRunTerrain,
                      &Modules::SaveGameGuide,
                      &Modules::SaveDataMissions,
                      &Modules::SaveDataChallenge,
                      &Modules::SaveDataMissionsOld,
                      &Modules::SaveDataChallengeOld,
                      &Modules::SaveNetworkNamePlay,
                      &Modules::SaveNetworkNameRoom,
                      &Modules::SaveBonusWinFirst})
        save();
    // The position is stored as a whole number of thousandths: -12.345 becomes -12345 and is
    // divided back on loading. The text in the store is readable; verification happens when
    // SaveLoadData loads it.
    EXPECT_EQ(store.GetString("SavePointRunTerrain"), "-12345");
    EXPECT_EQ(store.GetString("SaveSetLanguage"), "VN");
    EXPECT_EQ(store.GetString("SaveBonusWinFirst"), "1;2;12");

    store.Close();  // a real restart: the file is read again
    OpenStore();
    Relaunch();
    EXPECT_EQ(Modules::totalScore, 4322);
    EXPECT_EQ(Modules::totalCoin, 1250);
    EXPECT_EQ(Modules::totalKey, 7);
    EXPECT_EQ(Modules::totalSkis, 12);
    EXPECT_EQ(Modules::totalHeadStart, 4);
    EXPECT_EQ(Modules::totalScoreBooster, 2);
    EXPECT_EQ(Modules::codeHeroUse, "003");
    EXPECT_EQ(Modules::codeSkisUse, "004");
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::levelUpgradePower, 2);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 3);
    EXPECT_EQ(Modules::levelUpgradeXPoint, 4);
    EXPECT_EQ(Modules::levelUpgradeCable, 5);
    EXPECT_EQ(Modules::levelUpgradeSkis, 6);
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "003"}));
    EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "004", "005"}));
    EXPECT_EQ(Modules::bonusFacebook, "Yes");
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(Modules::indexLanguage, 10);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::valueSensitivity, 35);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::clickRate, 1);
    EXPECT_EQ(Modules::coinMaxInvite, 4100) << "same day: the invite allowance is kept";
    EXPECT_EQ(Modules::indexTypeTerrain, 2);
    EXPECT_EQ(Modules::indexRunTerrain, 17);
    // The float comparison allows a few units in the last place, because the value has been
    // through the thousandths form.
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.345f);
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.5f);
    EXPECT_EQ(Modules::listCodeTerrain, "A00;B12;C03");
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::dataMissionsUse, "m;x;2;10;0;500");
    EXPECT_EQ(Modules::dataChallengeUse, "RUN;1;1,3;x;y");
    EXPECT_EQ(Modules::dataMissionsOld, "o;x;1;5;1;2");
    EXPECT_EQ(Modules::dataChallengeOld, "GO;0;100,200;x;y");
    EXPECT_EQ(Modules::namePlayOnline, "Ann");
    EXPECT_EQ(Modules::nameRoomOnline, "Den");
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::bonusWin, 2);
    EXPECT_EQ(Modules::totalWin, 12);
}

// Writing through the store goes past SaveLoadData, so the new text does not verify. The coins
// then load as the default 0, which is neither the saved 1250 nor the written 999999, while the
// separately checked key count stays 9.
TEST_F(ModulesStoreTest, AHandEditedValueReadsAsMissingAndTheRestStays) {
    Relaunch();
    Modules::totalCoin = 1250;
    Modules::totalKey = 9;
    Modules::SaveCoin();
    Modules::SaveKey();
    store.SetString("SaveCoin", "999999");
    store.Flush();
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 9);
}

TEST_F(ModulesStoreTest, EditingTheFileWithSqliteMakesOnlyThatValueMissing) {
    // The shell's own lookup returns nonzero when the tool is not on the path, and the test is
    // then skipped, not failed.
    if (std::system("command -v sqlite3 >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "the sqlite3 tool is not installed";
    Relaunch();
    Modules::totalCoin = 1250;
    Modules::totalKey = 9;
    Modules::totalSkis = 14;
    Modules::codeHeroUse = "002";
    Modules::namePlayOnline = "Ann Lee";
    for (auto save : {&Modules::SaveCoin, &Modules::SaveKey, &Modules::SaveSkis, &Modules::SaveBodyHero,
                      &Modules::SaveNetworkNamePlay})
        save();
    // The path is copied while the store is open, since the command below needs it after Close.
    const std::filesystem::path file = store.Path();
    // Closing first lets the tool change the file without an open connection in the way, and makes
    // OpenStore below read what the tool wrote.
    store.Close();

    const std::string command =
        "sqlite3 '" + file.string() + "' \"UPDATE entries SET value = '5000000' WHERE key = 'SaveCoin';\"";
    // An UPDATE that matches no row still exits with 0, so this proves only that the command ran.
    // Reading SaveCoin after the reopen shows that the row was really changed.
    ASSERT_EQ(std::system(command.c_str()), 0);

    OpenStore();
    EXPECT_EQ(store.GetString("SaveCoin"), "5000000") << "the edit reached the file";
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 9);
    EXPECT_EQ(Modules::totalSkis, 14);
    EXPECT_EQ(Modules::codeHeroUse, "002");
    EXPECT_EQ(Modules::namePlayOnline, "AnnLee") << "spaces are removed when the name is read";
}

TEST_F(ModulesStoreTest, AFileFromAnotherDeviceResetsEveryScrambledValue) {
    Relaunch();
    Modules::totalCoin = 1250;
    Modules::codeHeroUse = "002";
    Modules::SaveCoin();
    Modules::SaveBodyHero();
    // Only the identifier changes; the stored entries stay as they were. The next launch takes its
    // key from the new identifier, so both values fail to verify and load as 0 and "001".
    fake.device.id = "ffff0000ffff0000";
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::codeHeroUse, "001");
}

TEST_F(ModulesStoreTest, AnOtherVersionDiscardsTheTrackPositionButKeepsTheHeroHeight) {
    Relaunch();
    Modules::indexTypeTerrain = 1;
    Modules::indexRunTerrain = 5;
    Modules::pointRunTerrain = 40.25f;
    Modules::pointHeroTerrain = 2.5f;
    Modules::listCodeTerrain = "A00;A01";
    for (auto save :
         {&Modules::SaveIndexTypeTerrain, &Modules::SaveIndexRunTerrain, &Modules::SavePointRunTerrain,
          &Modules::SavePointHeroTerrain, &Modules::SaveCodeRunTerrain})
        save();

    // A control step: it shows that a plain relaunch keeps the track, so the reset further down
    // can be put down to the version alone.
    Relaunch();  // same version: kept
    EXPECT_EQ(Modules::indexRunTerrain, 5);
    EXPECT_EQ(Modules::listCodeTerrain, "A00;A01");

    // Anything but the current 2 counts as another version. The launch clears the four track
    // values, leaves the hero height at 2.5 and stamps 2 again, so the reset happens once per
    // version change.
    store.SetInt("SaveVersionCode", 1);
    Relaunch();
    EXPECT_EQ(Modules::indexTypeTerrain, 0);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_EQ(Modules::pointRunTerrain, 0);
    EXPECT_EQ(Modules::listCodeTerrain, "");
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 2.5f);
    EXPECT_EQ(store.GetInt("SaveVersionCode"), 2);
}

TEST_F(ModulesStoreTest, ANewDayRefillsInvitesAndAsksForNewMissions) {
    // Months count from 1 here: February is stored as 2 in "28;2;2025", which is day, month and
    // year without padding.
    fake.device.now = {2025, 2, 28, 21, 0, 0};
    Relaunch();
    EXPECT_EQ(store.GetString("SaveOldDay"), "28;2;2025");
    Modules::coinMaxInvite = 300;
    Modules::SaveCheckInviteFB();

    fake.device.now = {2025, 2, 28, 23, 0, 0};  // same day
    Relaunch();
    EXPECT_FALSE(Modules::newMissions || Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 300);

    // The step crosses a month end, so the day number falls from 28 to 1. A check that only looked
    // for a larger day number would miss it.
    fake.device.now = {2025, 3, 1, 8, 0, 0};
    Relaunch();
    EXPECT_TRUE(Modules::newMissions && Modules::newChallenge);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_EQ(store.GetString("SaveOldDay"), "1;3;2025");

    // Saved through SaveLoadData so that the text verifies on loading; what makes it unusable is
    // the field count, not a failed check. The clock still reads 1 March, so without the bad
    // record this launch would be on the same day.
    SaveLoadData::SaveData("SaveOldDay", "1;3", true);  // fewer than three fields: the default day
    Relaunch();
    EXPECT_TRUE(Modules::newMissions);
}

TEST_F(ModulesStoreTest, LanguageDetectionAdoptsTheDeviceLanguageWithoutWipingSettings) {
    // Played in English first: settings changed and saved, detection still pending.
    Relaunch();
    // These three differ from what a fresh load gives, so a detection that restored the defaults
    // would show up below.
    Modules::valueSensitivity = 20;
    Modules::volumeBackground = 0;
    Modules::curvedWorld = 0;
    Modules::SaveSettingValue();

    // Detection was still on after the English launch, so this launch acts on the new device
    // language: it takes index 2, switches detection off and saves both results.
    fake.device.language = DeviceLanguage::french;
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 2);
    EXPECT_EQ(Modules::autoCheckLang, 0);
    // Read through LoadData, not the raw store, so this also shows that the launch saved the code
    // in a form that verifies.
    EXPECT_EQ(SaveLoadData::LoadData("SaveSetLanguage", true), "FR");
    EXPECT_EQ(SaveLoadData::LoadData("SaveCheckLanguage", true), "0");
    EXPECT_EQ(Modules::valueSensitivity, 20) << "saved settings survive the detection";
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);

    // Choosing English later sticks even on the French device.
    Modules::indexLanguage = 0;
    // SaveSettingValue writes the language along with the settings. Detection is already saved as
    // off, so the next launch follows this choice and not the device.
    Modules::SaveSettingValue();
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 0);
}

TEST_F(ModulesStoreTest, SavedLanguageCodesAndSupport) {
    SaveLoadData::SaveData("SaveSetLanguage", "XX", true);
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 0) << "an unknown code is English";

    SaveLoadData::SaveData("SaveSetLanguage", "DE", true);
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 3);

    // listSupport uses the same index as indexLanguage, so entry 3 is the language that DE
    // selected just above. The saved code is not changed by the test, only its support.
    gameSeams.language.listSupport[3] = false;
    Relaunch();
    EXPECT_EQ(Modules::indexLanguage, 0) << "an unsupported saved language is not taken";
}

TEST_F(ModulesStoreTest, NamesWithSpacesAndRecordsWithALineFeedSurviveARestart) {
    Relaunch();
    Modules::namePlayOnline = "Ann Lee";
    Modules::nameRoomOnline = "My Room";
    // The trailing line feed is part of the expected value, so storage that trims text or reads by
    // line would fail here. The record below adds non-ASCII letters and a carriage return, which
    // must come back byte for byte.
    Modules::dataMissionsUse = "m;x;2;10;0;500\n";
    Modules::dataChallengeOld = "ÉTÉ;1;1,3;x;y\r\n";
    Modules::SaveNetworkNamePlay();
    Modules::SaveNetworkNameRoom();
    Modules::SaveDataMissions();
    Modules::SaveDataChallengeOld();
    store.Close();
    OpenStore();
    Relaunch();
    EXPECT_EQ(Modules::namePlayOnline, "AnnLee");
    EXPECT_EQ(Modules::nameRoomOnline, "MyRoom");
    EXPECT_EQ(Modules::dataMissionsUse, "m;x;2;10;0;500\n");
    EXPECT_EQ(Modules::dataChallengeOld, "ÉTÉ;1;1,3;x;y\r\n");
}

TEST_F(ModulesStoreTest, AShortDeviceIdentifierStillGivesAWorkingKey) {
    // The identifiers have 0, 1 and 4 characters, fewer than the five of the key.
    for (const char* id : {"", "7", "ab12"}) {
        fake.device.id = id;
        // This launch switches to the key of the new identifier before anything is saved. Without
        // it the coins would be written under the previous key and the second launch would read 0
        // instead of 321.
        Relaunch();
        EXPECT_EQ(SaveLoadData::khoaBiMat.size(), 5u) << id;
        Modules::totalCoin = 321;
        Modules::SaveCoin();
        Relaunch();
        EXPECT_EQ(Modules::totalCoin, 321) << id;
    }
}

TEST_F(ModulesStoreTest, LargeTotalsKeepEveryDigit) {
    Relaunch();
    // Each value here would change if any step of saving or loading went through a float: 20000001
    // would become 20000000, 33554433 would become 33554432, and 2147483647 would become
    // 2147483648, which no longer fits an int.
    Modules::totalCoin = 16777217;  // the first integer a float cannot hold
    Modules::totalKey = 20000001;
    Modules::totalSkis = 2147483647;
    Modules::totalHeadStart = 33554433;
    Modules::totalScoreBooster = 16777219;
    for (auto save : {&Modules::SaveCoin, &Modules::SaveKey, &Modules::SaveSkis, &Modules::SaveHeadStart,
                      &Modules::SaveScoreBooster})
        save();
    Relaunch();
    EXPECT_EQ(Modules::totalCoin, 16777217);
    EXPECT_EQ(Modules::totalKey, 20000001);
    EXPECT_EQ(Modules::totalSkis, 2147483647);
    EXPECT_EQ(Modules::totalHeadStart, 33554433);
    EXPECT_EQ(Modules::totalScoreBooster, 16777219);
}

TEST_F(ModulesStoreTest, BestScoreRoundsHalvesToEven) {
    struct Case {
        float score;
        const char* stored;
    };
    // 100.5 is the telling case: rounding halves up would store 101, while 101.5 gives 102 under
    // either rule. 3000000000 lies above 2147483647 but is exact as a float, so a conversion
    // through a 32-bit int would show. It must stay last, because the relaunch below reads
    // whatever was saved last.
    for (const Case& c :
         {Case{100.5f, "100"}, Case{101.5f, "102"}, Case{99.4f, "99"}, Case{3000000000.0f, "3000000000"}}) {
        Modules::totalScore = c.score;
        Modules::SaveScore();
        EXPECT_EQ(store.GetString("SaveScore"), c.stored);
    }
    Relaunch();
    EXPECT_EQ(Modules::totalScore, 3000000000.0f) << "a score past the 32-bit range reads back";
}

TEST_F(ModulesStoreTest, WinCountersNeedThreeFields) {
    // The full record has three fields, as in "1;2;12". With two, the whole record is dropped:
    // bonusFirst stays 0 and does not take the 1 that is there.
    SaveLoadData::SaveData("SaveBonusWinFirst", "1;4", true);
    Relaunch();
    EXPECT_EQ(Modules::bonusFirst, 0);
    EXPECT_EQ(Modules::bonusWin, 0);
    EXPECT_EQ(Modules::totalWin, 0);
}

}  // namespace
}  // namespace qr
