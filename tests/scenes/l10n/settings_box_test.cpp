// The settings box and the language box in the real main scene: every setting takes effect and survives a
// restart (music and sounds really silent, the swipe thresholds, the world bend off in the renderer, the
// effect level, the rival source, privacy, customer service and quit through the host), quitting over a
// paused run banks it as Home does, a language picked in the box re-captions the open parts at once and
// wins over the device's language later, and one back press closes only the topmost dialog.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/core/page_main_game.h"
#include "game/l10n/message_list_language.h"
#include "game/l10n/message_setting.h"
#include "game/platform/device_info_fake.h"
#include "game/platform/pointer_input.h"
#include "game/state/languages.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/services.h"
#include "scenes/game_scenes.h"
#include "tests/support/fake_services.h"
#include "tests/support/temp_dir.h"

namespace qr {
namespace {

// The fixed step of world time; Seconds() converts through it too.
constexpr float kFrame = 1.0f / 60.0f;

// Runs the real main scene against a save file in a temporary directory, a fake device and a host
// that counts its calls. Tests press buttons by their path in the scene, read the captions back,
// and call Restart() to see what reached the file.
class SettingsBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        // The store and the device key are in place before the world is built, so scene code finds
        // them from the start.
        OpenStore();
        SaveLoadData::UseDeviceKey(fake.device.id);
        world = std::make_unique<World>(5);
        Modules::world = world.get();
        world->System<PointerInput>().SetScreenSize(480, 800);
        RegisterGameScenes(*world);
        ASSERT_TRUE(world->LoadSceneNow("MainGame"));
        // The box's host calls are counted by a fake in place of the desktop's (its quit dialog and browser
        // are tested in tests/game/host).
        GameServices::Of(*world).Provide<IHostCalls>(host);
        // Both profile values are set before the first step, so the first frame already runs with
        // them.
        Modules::profile.gameGuide = "NO";
        Modules::profile.bonusFirst = 1;
        Step();
        page = world->Find("MainCamera")->GetComponent<PageMainGame>();
        ASSERT_NE(page, nullptr);
        box = page->mesSetting.Get();
        setting = box->GetComponent<MessageSetting>();
        languages = page->listLanguageBox.Get();
        ASSERT_NE(setting, nullptr);
    }
    void TearDown() override {
        // The world goes while the store is still open and reachable. The store itself lives until
        // the fixture is destroyed, so the shared pointer to it is cleared here, ahead of that.
        world.reset();
        SaveLoadData::store = nullptr;
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    // Serves both SetUp and Restart. An earlier store is closed before the same file is opened
    // again, so two stores never hold it at once.
    void OpenStore() {
        if (store) store->Close();
        store = std::make_unique<KeyValueStore>();
        ASSERT_TRUE(store->Open(dir / "save.db").Ok());
        // Assigning the new store destroyed the old one, so the shared pointer has to be aimed
        // again.
        SaveLoadData::store = store.get();
    }
    // What a fresh launch reads back from the file.
    void Restart() {
        // The order matters: memory is reset to its initial values before the load, so a changed
        // setting seen afterwards can only have come from the file. The world and its page are not
        // rebuilt, which is why tests check Modules after this and not the captions.
        OpenStore();
        Modules::RestoreInitialValues();
        Modules::LoadDataSave("No name");
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            world->Step(kFrame);
    }
    // Rounds to the nearest whole frame: 0.4 s gives 24 + 0.5, cut to 24 steps. Without the half,
    // a quotient a hair under 24 would lose a frame.
    void Seconds(float s) { Step(static_cast<int>(s / kFrame + 0.5f)); }
    // A missing object fails the test but does not stop it, so callers must cope with the null
    // that comes back.
    GameObject* At(std::string_view path) {
        GameObject* o = world->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // Clicks through the button component, then runs one frame so the effects of the click can be
    // read at once. A failed assertion here leaves only this helper, not the test that called it.
    void Press(std::string_view path) {
        GameObject* o = At(path);
        auto* button = o ? o->GetComponent<ui::Button>() : nullptr;
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(button->Click()) << path;
        Step();
    }
    // Gives an empty string when the object or its text is missing, so the caller's comparison
    // fails instead of the test crashing.
    std::string TextAt(std::string_view path) {
        GameObject* o = At(path);
        auto* text = o ? o->GetComponent<ui::Text>() : nullptr;
        return text ? text->text() : "";
    }
    // The 0.4 s wait gives the box time to open before a test presses anything in it.
    void OpenSettingsFromTheMenu() {
        Press("Canvas/ContainUIMenu/ButtonSetting");
        Seconds(0.4f);
        ASSERT_TRUE(box->activeSelf());
    }
    void PressRow(const char* row) {
        Press(std::string("Canvas/Dialogs/MesSetting/Rows/") + row + "/ButtonValue");
    }
    // The value's text is a child of the button that changes it, so this works only for rows with
    // a ButtonValue; the sky row has none and is read by its full path.
    std::string ValueOf(const char* row) {
        return TextAt(std::string("Canvas/Dialogs/MesSetting/Rows/") + row + "/ButtonValue/Value");
    }
    // Allows 120 frames for the run to get from the menu to play, and fails if it has not arrived
    // by then.
    void StartRun() {
        page->ClickPlayGame(false);
        Seconds(2.0f);
        ASSERT_EQ(Modules::run.statusGame, StatusGame::play);
    }
    // A running total since the world was made, so tests compare two readings and not the number
    // itself.
    std::uint64_t SoundsStarted() { return world->System<AudioSystem>().startedCount(); }

    // Members are destroyed in reverse order, so the directory outlasts the store whose file lies
    // in it, and the host outlasts the world it was provided to.
    qr::testing::TempDir dir;
    std::unique_ptr<KeyValueStore> store;
    ScopedFakeDevice fake;
    fakes::FakeHostCalls host;
    std::unique_ptr<World> world;
    // This and the plain pointers below refer to objects of the world and are dead once TearDown
    // has reset it.
    PageMainGame* page = nullptr;
    GameObject* box = nullptr;
    MessageSetting* setting = nullptr;
    GameObject* languages = nullptr;
};

TEST_F(SettingsBoxTest, OpensFromTheMenuWithEveryCaptionAndValue) {
    OpenSettingsFromTheMenu();
    EXPECT_EQ(TextAt("Canvas/Dialogs/MesSetting/TextTitle"), "SETTINGS");
    EXPECT_EQ(TextAt("Canvas/Dialogs/MesSetting/Rows/RowMusic/Caption"), "BACKGROUND MUSIC");
    EXPECT_EQ(TextAt("Canvas/Dialogs/MesSetting/Rows/RowCompetitor/Caption"), "COMPETITOR\n(Need to reset)");
    EXPECT_EQ(ValueOf("RowLanguage"), "EN") << "the code, not the name";
    EXPECT_EQ(ValueOf("RowMusic"), "On");
    EXPECT_EQ(ValueOf("RowEffects"), "High");
    EXPECT_EQ(ValueOf("RowCompetitor"), "Country");
    EXPECT_EQ(TextAt("Canvas/Dialogs/MesSetting/Rows/RowSky/Value/Value"), "Off") << "shown only";
    EXPECT_EQ(world->Find("Canvas/Dialogs/MesSetting/Rows/RowSky/ButtonValue"), nullptr)
        << "nothing changes it";
    // The slider runs from 0 to 1 where the setting counts to 100, so the default of 60 shows as
    // 0.6.
    EXPECT_FLOAT_EQ(setting->sliderSensitivity->value(), 0.6f);
}

TEST_F(SettingsBoxTest, MusicAndSoundsReallyGoSilentAndTheChoiceIsSaved) {
    OpenSettingsFromTheMenu();
    AudioSource* music = page->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->volume, 1);
    PressRow("RowMusic");
    EXPECT_EQ(ValueOf("RowMusic"), "Off");
    EXPECT_EQ(music->volume, 0) << "the music plays on, silent";
    EXPECT_TRUE(music->isPlaying());

    // Sounds off: the switch itself is silent, and so is every button after it.
    const std::uint64_t before = SoundsStarted();
    // The count was read after the music row's press, so a click from that press is not part of
    // the comparison.
    PressRow("RowSounds");
    // This press also moves the effects from High to Low, which is the level of 2 expected after
    // the restart.
    PressRow("RowEffects");
    EXPECT_EQ(SoundsStarted(), before);
    // Switching them on plays the click.
    PressRow("RowSounds");
    EXPECT_EQ(SoundsStarted(), before + 1);
    // Off once more, so the file must hold 0 and not the value from the press before.
    PressRow("RowSounds");

    Restart();
    EXPECT_EQ(Modules::settings.volumeBackground, 0);
    EXPECT_EQ(Modules::settings.volumeAction, 0);
    EXPECT_EQ(Modules::settings.reducedEffect, 2);
}

TEST_F(SettingsBoxTest, EffectsCycleLowMediumHighAndLowStopsTheSky) {
    OpenSettingsFromTheMenu();
    // The level starts at High, so four presses go once round the cycle and end on Low, which also
    // proves the wrap.
    for (const char* expected : {"Low", "Medium", "High", "Low"}) {
        PressRow("RowEffects");
        EXPECT_EQ(ValueOf("RowEffects"), expected);
    }
    // The number counts how much is taken away, so Low is 2 and Medium, reached by the last press
    // below, is 1.
    EXPECT_EQ(Modules::settings.reducedEffect, 2);
    // A copy of the angle, not a reference, so the later readings have something to be compared
    // with.
    const float sky = world->System<RenderSystem>().settings().sky.rotation;
    Seconds(0.5f);
    EXPECT_EQ(world->System<RenderSystem>().settings().sky.rotation, sky) << "at Low the sky stands still";
    PressRow("RowEffects");
    Seconds(0.5f);
    EXPECT_NE(world->System<RenderSystem>().settings().sky.rotation, sky);
    Restart();
    EXPECT_EQ(Modules::settings.reducedEffect, 1);
}

// The expected thresholds fit a fifth of the distance from 50, rounded: 60 takes 2 off the origin,
// 100 takes 10 off, and 47 gives 0.6, which becomes 1 added. A higher sensitivity therefore means
// a shorter swipe.
TEST_F(SettingsBoxTest, TheSliderMovesTheSwipeThresholds) {
    OpenSettingsFromTheMenu();
    const float origin = page->originSwipeDistX;
    EXPECT_EQ(page->minSwipeDistX, origin - 2) << "60, the default, takes 2 off";
    setting->sliderSensitivity->SetValue(1.0f);
    EXPECT_EQ(Modules::settings.valueSensitivity, 100);
    EXPECT_EQ(page->minSwipeDistX, origin - 10);
    EXPECT_EQ(page->minSwipeDistY, page->originSwipeDistY - 10);
    setting->sliderSensitivity->SetValue(0.47f);
    EXPECT_EQ(page->minSwipeDistX, origin + 1);
    Restart();
    EXPECT_EQ(Modules::settings.valueSensitivity, 47);
}

TEST_F(SettingsBoxTest, TheWorldBendGoesOffInTheRendererAndTheRivalSourceFlips) {
    OpenSettingsFromTheMenu();
    // Held by reference, so the checks after the press see the renderer's current settings.
    const RenderSettings& look = world->System<RenderSystem>().settings();
    ASSERT_TRUE(look.bend.enabled);
    // Shows that a point 80 ahead really is displaced while the bend is on; without it the zero
    // offset after the switch would prove nothing.
    EXPECT_NE(BendOffset(look.bend, Vec3::Zero(), {0, 0, 80}), Vec3::Zero());
    PressRow("RowCurvedWorld");
    EXPECT_EQ(ValueOf("RowCurvedWorld"), "Off");
    EXPECT_FALSE(look.bend.enabled) << "the shader draws the world straight";
    EXPECT_EQ(BendOffset(look.bend, Vec3::Zero(), {0, 0, 80}), Vec3::Zero());
    PressRow("RowCompetitor");
    EXPECT_EQ(ValueOf("RowCompetitor"), "Friend");
    Restart();
    EXPECT_EQ(Modules::settings.curvedWorld, 0);
    EXPECT_EQ(Modules::settings.countryEnemy, 0);
}

TEST_F(SettingsBoxTest, PrivacyAndQuitGoThroughTheHost) {
    OpenSettingsFromTheMenu();
    Press("Canvas/Dialogs/MesSetting/ButtonPrivacyPolicy");
    EXPECT_EQ(host.privacyPages, 1);
    EXPECT_EQ(TextAt("Canvas/Dialogs/MesSetting/ButtonCustomerService/Text"), "SUPPORT");
    Press("Canvas/Dialogs/MesSetting/ButtonCustomerService");
    EXPECT_EQ(host.servicePages, 1);
    // Set just before quitting from the menu, so a banking step that ran without a run would have
    // a total to disturb.
    Modules::profile.totalCoin = 40;
    Press("Canvas/Dialogs/MesSetting/ButtonQuitGame");
    EXPECT_EQ(host.quitDialogs, 1);
    EXPECT_EQ(Modules::profile.totalCoin, 40) << "no run, nothing to bank";
}

// Ten coins before the run and seven in it must make 17. The run is paused first, so the settings
// box is opened from the pause box and quitting has a live run to bank.
TEST_F(SettingsBoxTest, QuittingOverThePauseBoxBanksTheRunFirst) {
    Modules::profile.totalCoin = 10;
    StartRun();
    Modules::run.coinPlayer = 7;
    Modules::run.scorePlayer = 900;
    page->ButtonPauseGameClick();
    Step();
    Press("Canvas/Dialogs/MesPauseGame/ButtonSetting");
    Seconds(0.4f);
    ASSERT_TRUE(box->activeSelf()) << "the box opens over the pause box while game time stands still";
    Press("Canvas/Dialogs/MesSetting/ButtonQuitGame");
    EXPECT_EQ(host.quitDialogs, 1);
    EXPECT_EQ(Modules::profile.totalCoin, 17);
    EXPECT_EQ(Modules::profile.totalScore, 900);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu) << "a cancelled quit leaves the player on the menu";
    // Pausing had stopped game time, so leaving for the menu must also set it going again.
    EXPECT_EQ(world->time().timeScale(), 1);
    Restart();
    EXPECT_EQ(Modules::profile.totalCoin, 17) << "banked before the host could end the process";
}

TEST_F(SettingsBoxTest, APickedLanguageRecaptionsAtOnceAndWinsOverTheDevice) {
    OpenSettingsFromTheMenu();
    Press("Canvas/Dialogs/MesSetting/Rows/RowLanguage/ButtonValue");
    ASSERT_TRUE(languages->activeSelf());
    // Filling the list a second time must not double it: the count below still has to equal the
    // number of languages.
    languages->GetComponent<MessageListLanguage>()->StartShowMessage();  // opened twice
    Step();
    GameObject* content = world->Find("Canvas/Dialogs/ListLanguageBox/Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->transform()->children().size(), static_cast<std::size_t>(Languages::kCount));
    EXPECT_EQ(TextAt("Canvas/Dialogs/ListLanguageBox/Content/ItemSA/Name"), "العربية");
    // The item is named by the code SA while its text carries the language ar; the two codes are
    // not interchangeable.
    EXPECT_EQ(
        world->Find("Canvas/Dialogs/ListLanguageBox/Content/ItemSA/Name")->GetComponent<ui::Text>()->language,
        "ar")
        << "each name in its own language's font";
    EXPECT_EQ(TextAt("Canvas/Dialogs/ListLanguageBox/Content/ItemDE/Name"), "Deutsch");

    Press("Canvas/Dialogs/ListLanguageBox/Content/ItemFR");
    // Read one frame after the pick, before the wait that lets the language box close, so the
    // captions must change at once.
    EXPECT_EQ(TextAt("Canvas/Dialogs/MesSetting/TextTitle"), "RÉGLAGES");
    EXPECT_EQ(ValueOf("RowLanguage"), "FR");
    EXPECT_EQ(TextAt("Canvas/ContainUIMenu/ButtonTapToPlay/TextTapToPlay"), "Touche pour jouer");
    EXPECT_EQ(TextAt("Canvas/ContainUIMenu/ButtonShop/Text"), "BOUTIQUE");
    // No run is paused here, yet the pause box must have its new caption too. It is reached
    // through the page's own reference, not by a path from the world.
    GameObject* pause = page->mesPauseGame.Get();
    EXPECT_EQ(
        pause->transform()->Find("ButtonHome/TextGoHome")->gameObject()->GetComponent<ui::Text>()->text(),
        "ACCUEIL");
    EXPECT_EQ(world->System<ui::UiSystem>().language(), "fr");
    Seconds(0.4f);
    EXPECT_FALSE(languages->activeSelf());

    // A later start on a German device keeps the French the player picked.
    fake.device.language = DeviceLanguage::german;
    // The reload runs with the device already reporting German, so the saved choice and the
    // device's language really compete.
    Restart();
    EXPECT_EQ(Modules::settings.indexLanguage, Languages::IndexOfCode("FR"));
}

TEST_F(SettingsBoxTest, OneBackPressClosesOnlyTheTopmostDialog) {
    OpenSettingsFromTheMenu();
    Press("Canvas/Dialogs/MesSetting/Rows/RowLanguage/ButtonValue");
    Seconds(0.4f);
    ASSERT_TRUE(languages->activeSelf());
    // The press is only queued on the input here; the step handles it and the wait lets the dialog
    // finish closing.
    world->System<PointerInput>().BackKey();
    Step();
    Seconds(0.4f);
    EXPECT_FALSE(languages->activeSelf());
    EXPECT_TRUE(box->activeSelf()) << "the settings box under it stays";
    world->System<PointerInput>().BackKey();
    Step();
    Seconds(0.4f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(page->mesPauseGame->activeSelf()) << "nor does the main screen take the press";

    // Over the pause box: the settings box closes, the pause box and its stopped time stay.
    StartRun();
    page->ButtonPauseGameClick();
    Step();
    Press("Canvas/Dialogs/MesPauseGame/ButtonSetting");
    Seconds(0.4f);
    world->System<PointerInput>().BackKey();
    Step();
    Seconds(0.4f);
    EXPECT_FALSE(box->activeSelf());
    EXPECT_TRUE(page->mesPauseGame->activeSelf());
    // Time must still be stopped, because the pause box that stopped it is still open.
    EXPECT_EQ(world->time().timeScale(), 0);
}

TEST_F(SettingsBoxTest, ARivalsNameIsShownAsTypedNotAsMarkup) {
    StartRun();
    // Score, picture and name are parallel lists, one entry each for the same rival.
    Modules::social.fbHighScore = {5000};
    Modules::social.fbAvatarEnemy = {"http://127.0.0.1/rival.png"};
    Modules::social.fbNameEnemy = {"<color=#00000000>x</color>\n" + std::string(40, 'W')};
    // Called directly, so the test need not play until the rival comes up.
    page->CheckAvatarEnemy();
    auto* name =
        page->panelHighScoreNow->transform()->Find("TextHighScore")->gameObject()->GetComponent<ui::Text>();
    EXPECT_FALSE(name->richText);
    // The name is put in capitals and cut: the opening tag takes 17 characters, the X is the 18th
    // and the next two fill the twenty. The line break and the forty letters after it fall beyond
    // the cut.
    EXPECT_EQ(name->text(), "<COLOR=#00000000>X</…") << "twenty characters, then the ellipsis";
}

}  // namespace
}  // namespace qr
