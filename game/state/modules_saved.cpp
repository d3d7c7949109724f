// The shared record's saved state: reading every saved value at start-up (with the language adoption, the
// version check and the day change between the stages) and saving a value by the field that holds it.
#include <algorithm>
#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "game/platform/device_info.h"
#include "game/state/country_codes.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/saved_values.h"

namespace qr {

namespace {

void LoadStageRows(LoadStage stage) {
    for (const SavedValue& row : SavedValuesTable())
        if (row.stage == stage) LoadSavedValue(row);
}

void LoadRow(std::string_view key) {
    if (const SavedValue* row = FindSavedValue(key)) LoadSavedValue(*row);
}

void SaveRow(std::string_view key) {
    if (const SavedValue* row = FindSavedValue(key)) StoreSavedValue(*row);
}

int RandomBelow(int upper) {
    if (Modules::world) return Modules::world->random().Range(0, upper);
    static Random fallback(0x5eed);
    return fallback.Range(0, upper);
}

// While autoCheckLang is 1 the system language is tried first; once a supported one is adopted only the
// saved choice counts.
void LoadLanguage(std::string_view noNameText) {
    Settings& settings = Modules::settings;
    LoadRow("SaveCheckLanguage");
    bool adopted = false;
    if (settings.autoCheckLang == 1) {
        const int index = Languages::IndexOfCode(ToCountryCode(DeviceInfo::Current().SystemLanguage()));
        if (Languages::Supported(index)) {
            settings.indexLanguage = index;
            settings.autoCheckLang = 0;
            // Only these two are written here: the other settings are not loaded yet, and writing them now
            // would replace the player's saved settings with the initial values.
            SaveLoadData::Transaction together;
            SaveRow("SaveCheckLanguage");
            SaveRow("SaveSetLanguage");
            adopted = true;
        }
    }
    if (!adopted) LoadRow("SaveSetLanguage");
    if (settings.indexLanguage < 0) settings.indexLanguage = 0;
    if (Modules::social.fbName == "Null") Modules::social.fbName = std::string(noNameText);
}

// A new data version discards the saved track position ("SavePointHeroTerrain" is kept).
void CheckVersion() {
    if (SaveLoadData::GetPlainInt("SaveVersionCode", 0) == Modules::profile.versionCode) return;
    SaveLoadData::Transaction together;
    SaveLoadData::SetPlainInt("SaveVersionCode", Modules::profile.versionCode);
    for (const char* key :
         {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain", "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

// "SaveOldDay" holds the day of the last launch as "day;month;year"; a later day fetches a new mission and
// challenge and refills the invite coins.
void CheckDayChange() {
    int parts[3] = {1, 1, 2000};
    const std::string saved = SaveLoadData::LoadData("SaveOldDay", true);
    std::string_view text = saved;
    for (int i = 0; i < 3 && !text.empty(); ++i) {
        const std::size_t end = text.find(';');
        long long value = 0;
        if (ParseWholeNumber(text.substr(0, end), 0, 9999, value)) parts[i] = static_cast<int>(value);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    }
    const LocalDateTime today = DeviceInfo::Current().LocalNow();
    RunState& run = Modules::run;
    // Only a day after the saved one is a new day: a clock set back (a time-zone change, a corrected
    // clock) must neither refill the daily counters nor, once set right again, refill them a second time.
    const long long todayKey = 10000LL * today.year + 100LL * today.month + today.day;
    const long long savedKey = 10000LL * parts[2] + 100LL * parts[1] + parts[0];
    if (todayKey <= savedKey) {
        run.newMissions = run.newChallenge = false;
        return;
    }
    run.newMissions = run.newChallenge = true;
    SaveLoadData::Transaction together;
    SaveLoadData::SaveData(
        "SaveOldDay",
        std::to_string(today.day) + ";" + std::to_string(today.month) + ";" + std::to_string(today.year),
        true);
    Modules::profile.coinMaxInvite = 5000;
    Modules::Save(Modules::profile.coinMaxInvite);
}

std::string WithoutSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

}  // namespace

void Modules::LoadDataSave(std::string_view noNameText) {
    SaveLoadData::UseDeviceKey(DeviceInfo::Current().DeviceUniqueIdentifier());

    LoadStageRows(LoadStage::progress);
    LoadLanguage(noNameText);
    LoadStageRows(LoadStage::settings);
    CheckVersion();
    LoadStageRows(LoadStage::track);
    LoadStageRows(LoadStage::guide);
    CheckDayChange();
    LoadStageRows(LoadStage::missions);
    LoadStageRows(LoadStage::online);

    PlayerProfile& p = profile;
    p.namePlayOnline = WithoutSpaces(p.namePlayOnline);
    if (p.namePlayOnline.empty()) p.namePlayOnline = "Play" + std::to_string(RandomBelow(1000));
    p.nameRoomOnline = WithoutSpaces(p.nameRoomOnline);
    if (p.nameRoomOnline.empty()) p.nameRoomOnline = "Room" + std::to_string(RandomBelow(1000));
}

void Modules::SaveField(const void* field) {
    const SavedValue* row = FindSavedValue(field);
    if (!row) {
        Log::Error("saving a field that no saved value holds; nothing written");
        return;
    }
    StoreSavedValue(*row);
}

void Modules::SaveSettingValue() {
    SaveLoadData::Transaction together;
    for (const char* key : {"SaveSetLanguage", "SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect",
                            "SaveSkyEffect", "SaveSensitivity", "SaveCountryEnemy", "SaveCurvedWorld"})
        SaveRow(key);
}

}  // namespace qr
