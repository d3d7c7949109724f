// A language chosen from outside the game (the command line) is saved as the player's choice: the next
// start loads it whatever the device's language, and the other saved settings stay as they were.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/kv_store.h"
#include "game/l10n/language_choice.h"
#include "game/platform/device_info_fake.h"
#include "game/state/country_codes.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"

namespace qr {
namespace {

TEST(LanguageChoice, CodesReadInAnyCase) {
    EXPECT_EQ(LanguageIndexOfCode("fr"), Languages::IndexOfCode("FR"));
    EXPECT_EQ(LanguageIndexOfCode("Vn"), Languages::IndexOfCode("VN"));
    EXPECT_EQ(LanguageIndexOfCode("US"), -1);
    EXPECT_EQ(LanguageIndexOfCode(""), -1);
}

TEST(LanguageChoice, IsSavedAsThePlayersChoiceAndKeepsTheOtherSettings) {
    ScopedFakeDevice fake;
    fake.device.language = DeviceLanguage::german;
    KeyValueStore store;
    ASSERT_TRUE(store.OpenInMemory().Ok());
    SaveLoadData::store = &store;
    Modules::RestoreInitialValues();
    Modules::LoadDataSave("No name");
    ASSERT_EQ(Modules::settings.indexLanguage, Languages::IndexOfCode("DE")) << "adopted from the device";
    Modules::settings.volumeBackground = 0;
    Modules::SaveSettingValue();

    Modules::RestoreInitialValues();  // the next process, before it loads anything
    ChooseLanguage(LanguageIndexOfCode("kr"));
    Modules::RestoreInitialValues();
    Modules::LoadDataSave("No name");
    EXPECT_EQ(Modules::settings.indexLanguage, Languages::IndexOfCode("KR"));
    EXPECT_EQ(Modules::settings.autoCheckLang, 0);
    EXPECT_EQ(Modules::settings.volumeBackground, 0) << "the music setting was not written over";

    SaveLoadData::store = nullptr;
    Modules::RestoreInitialValues();
}

// From the desktop's locale name to the game's language, the way the first start adopts it: the system
// language, its country code, then the language with that short code (none for English, "US").
TEST(LanguageChoice, TheSystemLocaleLeadsToTheGamesLanguage) {
    struct Case {
        const char* locale;
        const char* game;  // "" when the game keeps its saved or default language
    };
    const Case cases[] = {
        {"fr_FR.UTF-8", "FR"}, {"fr_CA", "FR"},       {"de_AT.UTF-8", "DE"}, {"es_MX", "ES"},
        {"ca_ES", "ES"},       {"pt_BR.UTF-8", "PT"}, {"ru_UA", "RU"},       {"ar_EG.UTF-8", "SA"},
        {"ja_JP.eucJP", "JP"}, {"ko_KR.UTF-8", "KR"}, {"zh_CN.UTF-8", "CN"}, {"zh_TW.UTF-8", "CN"},
        {"vi_VN", "VN"},       {"en_US.UTF-8", ""},   {"en_GB", ""},         {"nb_NO", ""},
        {"sr_RS@latin", ""},   {"xx_YY", ""},
    };
    for (const Case& c : cases) {
        const int index = Languages::IndexOfCode(ToCountryCode(LanguageFromLocaleName(c.locale)));
        const std::string game = Languages::Supported(index) ? std::string(Languages::Code(index)) : "";
        EXPECT_EQ(game, c.game) << c.locale;
    }
}

}  // namespace
}  // namespace qr
