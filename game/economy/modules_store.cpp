// Loading the saved state at start-up and the saving operations of the shared state record. Every value is
// kept through SaveLoadData (plain + scrambled copy, flushed at once).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "game/core/modules.h"
#include "game/core/seams.h"
#include "game/economy/save_load_data.h"
#include "game/platform/device_info.h"

namespace qr {

namespace {

// Empty pieces are kept, so the result holds at least one element: "1;;2" gives "1", "" and "2",
// and an empty text gives one empty string. Callers that index the result check its size first.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, end - start));
        // Step over the separator. After a trailing one, start equals the text's length, which
        // substr still accepts, so the last piece is empty.
        start = end + 1;
    }
}

// Reverses Split as long as no part contains the separator. An empty list gives an empty text,
// which LoadText cannot tell from a missing value and replaces with its default.
std::string Join(const std::vector<std::string>& parts, char separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// The saved text, or the default text when it is missing or tampered.
std::string LoadText(std::string_view key, std::string_view fallback) {
    std::string value = SaveLoadData::LoadData(key, true);
    return value.empty() ? std::string(fallback) : value;
}

// The default is given as text so that it takes the same parsing path as a saved value.
int LoadInt(std::string_view key, std::string_view fallback) {
    return Modules::IntParseFast(LoadText(key, fallback));
}

// Scores are parsed 64-bit, so a best score past the 32-bit range does not wrap.
std::int64_t ParseUnsigned64(std::string_view value) {
    // Unsigned arithmetic wraps by definition, where a signed overflow would be undefined. The
    // text must hold decimal digits only, since characters are not checked: "12" goes 0, 1, then 1
    // * 10 + 2 = 12.
    std::uint64_t result = 0;
    for (char c : value)
        result =
            result * 10u + static_cast<std::uint64_t>(static_cast<int>(static_cast<unsigned char>(c)) - '0');
    return static_cast<std::int64_t>(result);
}

// The ×1000 track values: a leading "-" marks a negative number.
float LoadThousandths(std::string_view key) {
    // The sign is taken off before parsing and put back at the end: "-1500" is parsed as 1500,
    // divided to 1.5 and returned as -1.5.
    std::string text = LoadText(key, "0");
    bool negative = !text.empty() && text.front() == '-';
    if (negative) text.erase(std::remove(text.begin(), text.end(), '-'), text.end());
    float value = static_cast<float>(Modules::IntParseFast(text)) / 1000.0f;
    return negative ? -value : value;
}

// The 64-bit parameter lets the int totals and the wider best score share one path without
// narrowing.
void SaveInt(std::string_view key, std::int64_t value) {
    SaveLoadData::SaveData(key, std::to_string(value), true);
}

// Counterpart of LoadThousandths: 12.5 is written as 12500 and read back as 12.5. Digits past the
// third decimal are rounded away. The product is formed in double so that the scaling adds no
// single-precision error.
void SaveThousandths(std::string_view key, float value) {
    SaveInt(key, Mathf::RoundToInt(static_cast<double>(value) * 1000.0));
}

// Removes the space character only, inside the name as well as at its ends. A name made of spaces
// becomes empty, and LoadDataSave then makes up a new one.
std::string RemoveSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

int RandomBelow(int upper) {
    if (Modules::world) return Modules::world->random().Range(0, upper);
    // Used when there is no world yet. Being static, it goes on through its sequence from call to
    // call, so the play name and the room name come from successive draws instead of both
    // repeating the first one.
    static Random fallback(0x5eed);
    return fallback.Range(0, upper);
}

// Exact, case-sensitive match; the first hit wins and -1 means the code is not listed.
int IndexOfCode(const std::vector<std::string>& codes, std::string_view code) {
    auto it = std::find(codes.begin(), codes.end(), code);
    return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
}

// An index of -1, or one past the end of a shorter support list, counts as not supported, so the
// result of IndexOfCode can be passed in directly.
bool Supported(int index) {
    const auto& support = gameSeams.language.listSupport;
    return index >= 0 && static_cast<std::size_t>(index) < support.size() &&
           support[static_cast<std::size_t>(index)];
}

// An index outside the list falls back to the first code, or to "EN" when the list is empty, so a
// save has a code to write whatever the index is.
std::string LanguageCode(int index) {
    const auto& codes = gameSeams.language.listLangShort;
    if (index >= 0 && static_cast<std::size_t>(index) < codes.size())
        return codes[static_cast<std::size_t>(index)];
    return codes.empty() ? std::string("EN") : codes.front();
}

// While autoCheckLang is 1, which is also the default, the device's language is tried first. Once
// it is adopted the flag is saved as 0, and later starts use the saved language. If the device's
// language is not listed or not supported, the flag stays 1 and the check is repeated at the next
// start.
void LoadLanguage() {
    auto& language = gameSeams.language;
    Modules::autoCheckLang = LoadInt("SaveCheckLanguage", "1");
    bool adopted = false;
    if (Modules::autoCheckLang == 1) {
        const DeviceLanguage system = DeviceInfo::Current().SystemLanguage();
        const std::string code =
            language.toCountryCode ? language.toCountryCode(system) : std::string("Null");
        const int index = IndexOfCode(language.listLangShort, code);
        if (index >= 0 && Supported(index)) {
            Modules::indexLanguage = index;
            // The flag is changed before the call because SaveCheckLanguage writes whatever the
            // field holds.
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            // Only the language is written here: the other settings are not loaded yet, and writing them
            // now would replace the player's saved settings with the initial values.
            SaveLoadData::SaveData("SaveSetLanguage", LanguageCode(index), true);
            adopted = true;
        }
    }
    if (!adopted) {
        const std::string code = LoadText("SaveSetLanguage", "EN");
        int index = IndexOfCode(language.listLangShort, code);
        // An unknown saved code falls back to the first language. If the language found is not
        // supported, indexLanguage keeps the value it already had, and the check below raises a
        // negative one to 0.
        if (index < 0) index = 0;
        if (Supported(index)) Modules::indexLanguage = index;
    }
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
    // Only the placeholder "Null" is replaced; a name that has already been set stays.
    if (Modules::fbName == "Null") Modules::fbName = language.noNameText ? language.noNameText() : "No name";
}

// Any difference in the version code, lower as well as higher, drops the saved terrain entries
// listed below. A missing code reads as 0. LoadDataSave has to call this before it reads those
// keys, or it would still load the old terrain.
void CheckVersion() {
    if (SaveLoadData::GetPlainInt("SaveVersionCode", 0) == Modules::versionCode) return;
    SaveLoadData::SetPlainInt("SaveVersionCode", Modules::versionCode);
    SaveLoadData::Flush();
    for (const char* key :
         {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

// Compares the saved day;month;year with the device's local date. The test is for equality, so a
// clock set back also counts as a new day. With no saved date the default of 1 January 2000 is
// used, which makes a first start a new day too.
void CheckDayChange() {
    std::vector<std::string> parts = Split(LoadText("SaveOldDay", "1;1;2000"), ';');
    // A text with fewer than three pieces is replaced as a whole, so the three index accesses
    // below stay in range.
    if (parts.size() < 3) parts = Split("1;1;2000", ';');
    const int day = Modules::IntParseFast(parts[0]);
    const int month = Modules::IntParseFast(parts[1]);
    const int year = Modules::IntParseFast(parts[2]);
    const LocalDateTime today = DeviceInfo::Current().LocalNow();
    if (today.year == year && today.day == day && today.month == month) {
        Modules::newMissions = Modules::newChallenge = false;
        return;
    }
    Modules::newMissions = Modules::newChallenge = true;
    SaveLoadData::SaveData(
        "SaveOldDay",
        std::to_string(today.day) + ";" + std::to_string(today.month) + ";" + std::to_string(today.year),
        true);
    // A new day restores the full invite amount, replacing what LoadDataSave read shortly before,
    // and saves it at once.
    Modules::coinMaxInvite = 5000;
    Modules::SaveCheckInviteFB();
}

}  // namespace

// Fills the shared state in a fixed order. The device key is set before the first read,
// CheckVersion runs before the terrain values are read, and the day check comes after the invite
// amount it may reset.
void Modules::LoadDataSave() {
    SaveLoadData::UseDeviceKey(DeviceInfo::Current().DeviceUniqueIdentifier());

    // Without a saved score, totalScore keeps its current value. The text is parsed exactly, but
    // the field is a float, so whole numbers above 2^24 may be rounded: 16777217 becomes 16777216.
    if (std::string score = SaveLoadData::LoadData("SaveScore", true); !score.empty())
        totalScore = static_cast<float>(ParseUnsigned64(score));
    totalCoin = LoadInt("SaveCoin", "0");
    totalKey = LoadInt("SaveKey", "0");
    totalSkis = LoadInt("SaveSkis", "5");
    totalHeadStart = LoadInt("SaveHeadStart", "3");
    totalScoreBooster = LoadInt("SaveScoreBooster", "0");
    codeHeroUse = LoadText("SaveBodyHero", "001");
    codeSkisUse = LoadText("SaveSkisHero", "001");
    levelUpgradeRocket = LoadInt("SaveLevelRocket", "0");
    levelUpgradePower = LoadInt("SaveLevelPower", "0");
    levelUpgradeMagnet = LoadInt("SaveLevelMagnet", "0");
    levelUpgradeXPoint = LoadInt("SaveLevelXPoint", "0");
    levelUpgradeCable = LoadInt("SaveLevelCable", "0");
    levelUpgradeSkis = LoadInt("SaveLevelSkis", "0");

    // The default list holds "001", the same code as the default in use, so a new player owns the
    // character and the board they start with.
    listHeroUnlock = Split(LoadText("SaveHeroUnlock", "001"), ';');
    listSkisUnlock = Split(LoadText("SaveSkisUnlock", "001"), ';');

    bonusFacebook = LoadText("SaveBonusFacebook", "No");

    LoadLanguage();

    volumeBackground = LoadInt("SaveSetVolumeBG", "1");
    volumeAction = LoadInt("SaveSetVolumeAT", "1");
    reducedEffect = LoadInt("SaveReducedEffect", "0");
    valueSensitivity = LoadInt("SaveSensitivity", "60");
    countryEnemy = LoadInt("SaveCountryEnemy", "1");
    curvedWorld = LoadInt("SaveCurvedWorld", "1");
    clickRate = LoadInt("SaveRateGame", "0");
    coinMaxInvite = LoadInt("SaveCheckInviteFB", "5000");

    // Must stay ahead of the terrain reads below; after a version change they then find no entry
    // and take their defaults.
    CheckVersion();

    indexTypeTerrain = LoadInt("SaveIndexTypeTerrain", "0");
    indexRunTerrain = LoadInt("SaveIndexRunTerrain", "0");
    pointRunTerrain = LoadThousandths("SavePointRunTerrain");
    pointHeroTerrain = LoadThousandths("SavePointHeroTerrain");
    // Read without a default, so an empty text stands for no saved terrain list. The mission and
    // challenge texts below work the same way.
    listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

    gameGuide = LoadText("SaveGameGuide", "YES");

    CheckDayChange();

    dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
    dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
    dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
    dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

    // A made-up name is not written here; it is kept only if SaveNetworkNamePlay is called later.
    // The room name follows the same rule.
    namePlayOnline = RemoveSpaces(SaveLoadData::LoadData("NetworkNamePlay", true));
    if (namePlayOnline.empty()) namePlayOnline = "Play" + std::to_string(RandomBelow(1000));
    nameRoomOnline = RemoveSpaces(SaveLoadData::LoadData("NetworkNameRoom", true));
    if (nameRoomOnline.empty()) nameRoomOnline = "Room" + std::to_string(RandomBelow(1000));

    // Three counters share one entry: "2;5;9" gives bonusFirst 2, bonusWin 5 and totalWin 9. With
    // fewer than three pieces all of them become 0.
    std::vector<std::string> wins = Split(LoadText("SaveBonusWinFirst", "0;0;0"), ';');
    if (wins.size() < 3) wins = Split("0;0;0", ';');
    bonusFirst = IntParseFast(wins[0]);
    bonusWin = IntParseFast(wins[1]);
    totalWin = IntParseFast(wins[2]);
}

// Best score: rounded to the nearest integer, halves to even.
void Modules::SaveScore() {
    SaveInt("SaveScore", Mathf::RoundToInt64(totalScore));
}
// Totals are written as exact integers: a round trip through single precision would lose coins past 2^24.
void Modules::SaveCoin() {
    SaveInt("SaveCoin", totalCoin);
}
void Modules::SaveKey() {
    SaveInt("SaveKey", totalKey);
}
void Modules::SaveSkis() {
    SaveInt("SaveSkis", totalSkis);
}
void Modules::SaveHeadStart() {
    SaveInt("SaveHeadStart", totalHeadStart);
}
void Modules::SaveScoreBooster() {
    SaveInt("SaveScoreBooster", totalScoreBooster);
}
void Modules::SaveBodyHero() {
    SaveLoadData::SaveData("SaveBodyHero", codeHeroUse, true);
}
void Modules::SaveSkisHero() {
    SaveLoadData::SaveData("SaveSkisHero", codeSkisUse, true);
}
void Modules::SaveLevelRocket() {
    SaveInt("SaveLevelRocket", levelUpgradeRocket);
}
void Modules::SaveLevelPower() {
    SaveInt("SaveLevelPower", levelUpgradePower);
}
void Modules::SaveLevelMagnet() {
    SaveInt("SaveLevelMagnet", levelUpgradeMagnet);
}
void Modules::SaveLevelXPoint() {
    SaveInt("SaveLevelXPoint", levelUpgradeXPoint);
}
void Modules::SaveLevelCable() {
    SaveInt("SaveLevelCable", levelUpgradeCable);
}
void Modules::SaveLevelSkis() {
    SaveInt("SaveLevelSkis", levelUpgradeSkis);
}
// The separator has to match the one LoadDataSave splits on, so a code must not contain a
// semicolon.
void Modules::SaveListHeroUnlock() {
    SaveLoadData::SaveData("SaveHeroUnlock", Join(listHeroUnlock, ';'), true);
}
void Modules::SaveListSkisUnlock() {
    SaveLoadData::SaveData("SaveSkisUnlock", Join(listSkisUnlock, ';'), true);
}
void Modules::SaveBonusFacebook() {
    SaveLoadData::SaveData("SaveBonusFacebook", bonusFacebook, true);
}
// Kept apart from SaveSettingValue because LoadLanguage calls it before the other settings have
// been loaded.
void Modules::SaveCheckLanguage() {
    SaveInt("SaveCheckLanguage", autoCheckLang);
}
void Modules::SaveCheckInviteFB() {
    SaveInt("SaveCheckInviteFB", coinMaxInvite);
}
void Modules::SaveRateGame() {
    SaveInt("SaveRateGame", clickRate);
}
void Modules::SaveGameGuide() {
    SaveLoadData::SaveData("SaveGameGuide", gameGuide, true);
}
void Modules::SaveDataMissions() {
    SaveLoadData::SaveData("SaveDataMissions", dataMissionsUse, true);
}
void Modules::SaveDataChallenge() {
    SaveLoadData::SaveData("SaveDataChallenge", dataChallengeUse, true);
}
void Modules::SaveDataMissionsOld() {
    SaveLoadData::SaveData("SaveDataMissionsOld", dataMissionsOld, true);
}
void Modules::SaveDataChallengeOld() {
    SaveLoadData::SaveData("SaveDataChallengeOld", dataChallengeOld, true);
}
void Modules::SaveIndexTypeTerrain() {
    SaveInt("SaveIndexTypeTerrain", indexTypeTerrain);
}
void Modules::SaveIndexRunTerrain() {
    SaveInt("SaveIndexRunTerrain", indexRunTerrain);
}
void Modules::SavePointRunTerrain() {
    SaveThousandths("SavePointRunTerrain", pointRunTerrain);
}
void Modules::SavePointHeroTerrain() {
    SaveThousandths("SavePointHeroTerrain", pointHeroTerrain);
}
void Modules::SaveCodeRunTerrain() {
    SaveLoadData::SaveData("SaveCodeRunTerrain", listCodeTerrain, true);
}
// The name is written as it stands and loses its spaces on loading: "Red Fox" comes back as
// "RedFox".
void Modules::SaveNetworkNamePlay() {
    SaveLoadData::SaveData("NetworkNamePlay", namePlayOnline, true);
}
void Modules::SaveNetworkNameRoom() {
    SaveLoadData::SaveData("NetworkNameRoom", nameRoomOnline, true);
}
// The order of the three numbers is the one LoadDataSave reads them in.
void Modules::SaveBonusWinFirst() {
    SaveLoadData::SaveData(
        "SaveBonusWinFirst",
        std::to_string(bonusFirst) + ";" + std::to_string(bonusWin) + ";" + std::to_string(totalWin), true);
}

// Writes the whole group of settings from the current fields, so it must not run before
// LoadDataSave has filled them; otherwise initial values would replace the player's choices.
void Modules::SaveSettingValue() {
    SaveLoadData::SaveData("SaveSetLanguage", LanguageCode(indexLanguage), true);
    SaveInt("SaveSetVolumeBG", volumeBackground);
    SaveInt("SaveSetVolumeAT", volumeAction);
    SaveInt("SaveReducedEffect", reducedEffect);
    SaveInt("SaveSkyEffect", skyEffect);
    SaveInt("SaveSensitivity", valueSensitivity);
    SaveInt("SaveCountryEnemy", countryEnemy);
    SaveInt("SaveCurvedWorld", curvedWorld);
}

}  // namespace qr
