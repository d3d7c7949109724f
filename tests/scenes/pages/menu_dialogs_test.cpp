// The boxes the menu opens in the real main scene and the back key: one press closes the box that is open,
// and neither the main screen (which would open the settings box) nor a box under it takes the press too.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/state/host_calls.h"
#include "game/state/modules.h"
#include "tests/support/main_scene.h"

namespace qr {
namespace {

class MenuDialogsTest : public testing::MainSceneTest {
  protected:
    void BackKey() {
        world->System<PointerInput>().BackKey();
        Step();
        Seconds(0.6f);  // the closing animation
    }
};

TEST_F(MenuDialogsTest, OneBackPressClosesTheOpenBoxAndNothingElse) {
    const struct {
        const char* path;
        std::function<void(PageMainGame&)> open;
    } cases[] = {
        {"Canvas/Dialogs/GetSkisBox", [](PageMainGame& p) { p.ButtonSkisMenuClick(); }},
        {"Canvas/Dialogs/GetKeysBox", [](PageMainGame& p) { p.ButtonKeyMenuClick(); }},
        {"Canvas/Dialogs/ShareFBBox", [this](PageMainGame&) { Press("Canvas/ContainUIMenu/ButtonShare"); }},
        {"Canvas/Dialogs/InviteFBBox", [this](PageMainGame&) { Press("Canvas/ContainUIMenu/ButtonInvite"); }},
        {"Canvas/Dialogs/FriendsBox", [this](PageMainGame&) { Press("Canvas/ContainUIMenu/ButtonFriends"); }},
        {"Canvas/Dialogs/FindOpponentsBox", [](PageMainGame& p) { p.ButtonOnlineClick(); }},
        {"Canvas/Dialogs/MissionsBox", [](PageMainGame& p) { p.ButtonMissionsClick(); }},
        {"Canvas/Dialogs/RateBox", [](PageMainGame& p) { p.ButtonRateClick(); }},
        {"Canvas/Dialogs/MesQuitGame", [](PageMainGame&) { Modules::Service<IHostCalls>().QuitM(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        c.open(*page);
        Seconds(0.6f);
        ASSERT_TRUE(Shown(c.path));
        BackKey();
        EXPECT_FALSE(Shown(c.path));
        EXPECT_FALSE(Shown("Canvas/Dialogs/MesSetting")) << "the main screen left the press to the box";
    }
}

// Over the settings box the quit dialog takes the press; the settings box stays, and the next press is its.
TEST_F(MenuDialogsTest, TheQuitDialogOverTheSettingsBoxClosesAloneThenTheBox) {
    page->ButtonSettingClick();
    Seconds(0.6f);
    ASSERT_TRUE(Press("Canvas/Dialogs/MesSetting/ButtonQuitGame"));
    Seconds(0.6f);
    ASSERT_TRUE(Shown("Canvas/Dialogs/MesQuitGame"));
    BackKey();
    EXPECT_FALSE(Shown("Canvas/Dialogs/MesQuitGame"));
    EXPECT_TRUE(Shown("Canvas/Dialogs/MesSetting"));
    BackKey();
    EXPECT_FALSE(Shown("Canvas/Dialogs/MesSetting"));
}

}  // namespace
}  // namespace qr
