// A language chosen from outside the game (the command line) is saved as the player's choice: the next
// start loads it whatever the device's language, and the other saved settings stay as they were.
#include <gtest/gtest.h>

#include "engine/io/kv_store.h"
#include "game/l10n/language_choice.h"
#include "game/platform/device_info_fake.h"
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

}  // namespace
}  // namespace qr
