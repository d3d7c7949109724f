// The results page's list tabs in the real main scene: each tab shows its own list and no other, the
// friends tab's log-in opens the profile box over the page, which the back key closes without leaving it,
// and the house card the page asks for covers none of its buttons and lists.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_system.h"
#include "game/platform/pointer_input.h"
#include "tests/support/main_scene.h"

namespace qr {
namespace {

// Each test opens the page with ButtonRankingClick and lets 0.6 seconds of frames run before it
// looks at anything. From there it finds objects by scene path, presses them and steps frames
// before it reads what is shown. The tests share the page and world that the fixture provides, so
// the opening steps are repeated in each one.
class ResultsTabsTest : public testing::MainSceneTest {};

TEST_F(ResultsTabsTest, EachTabShowsItsListAlone) {
    page->ButtonRankingClick();
    Seconds(0.6f);
    const std::string lists = "ContainAchievement/Canvas/Lists/";
    // The country tab comes last because its list is already open at the start: pressed first, a
    // tab that did nothing would still pass. World appears twice, so it is reached from the
    // country list and again from the friends list.
    const struct {
        const char* tab;
        const char* list;
    } tabs[] = {{"ButtonTopWorld", "ParentListWorld"},
                {"ButtonTopMultiplayer", "ParentListMultiplayer"},
                {"ButtonTopFacebook", "ParentListFriend"},
                {"ButtonTopWorld", "ParentListWorld"},
                {"ButtonTopCountry", "ParentListCountry"}};
    ASSERT_TRUE(Shown(lists + "ParentListCountry")) << "the page opens on the country list";
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.tab);
        ASSERT_TRUE(Press(lists + t.tab));
        Step();
        // All four lists are checked after every press, so a list left open behind the new one
        // fails too.
        for (const char* list :
             {"ParentListFriend", "ParentListCountry", "ParentListWorld", "ParentListMultiplayer"})
            EXPECT_EQ(Shown(lists + list), std::string(list) == t.list) << list;
    }
}

TEST_F(ResultsTabsTest, TheFriendsLogInOpensTheProfileBoxAndTheBackKeyClosesItAlone) {
    page->ButtonRankingClick();
    Seconds(0.6f);
    ASSERT_TRUE(Press("ContainAchievement/Canvas/Lists/ButtonTopFacebook"));
    Step();
    const char* login = "ContainAchievement/Canvas/Lists/ParentListFriend/PanelFBLogin";
    ASSERT_TRUE(Shown(login)) << "a player without a profile is offered the log-in";
    ASSERT_TRUE(Press(std::string(login) + "/ButtonLoginFacebook"));
    Seconds(0.6f);
    ASSERT_TRUE(Shown("Canvas/Dialogs/ProfileBox"));

    world->System<PointerInput>().BackKey();
    Step();
    Seconds(0.6f);
    EXPECT_FALSE(Shown("Canvas/Dialogs/ProfileBox"));
    EXPECT_TRUE(Shown("ContainAchievement")) << "the key closed the box, not the page under it";
}

TEST_F(ResultsTabsTest, TheHouseCardCoversNoButtonAndNoList) {
    page->ButtonRankingClick();
    Seconds(0.6f);
    ASSERT_TRUE(Shown("Canvas/Dialogs/HouseCard")) << "the page asks for its advert";
    ui::UiSystem& ui = world->System<ui::UiSystem>();
    ui::Rect card;
    // The rectangle is filled through the second argument, so a failed call must stop the test
    // before `card` is compared.
    ASSERT_TRUE(ui.CanvasRectOf(*Find("Canvas/Dialogs/HouseCard"), card));
    for (const char* path :
         {"ContainAchievement/Canvas/Lists", "ContainAchievement/Canvas/ButtonDoubleCoin",
          "ContainAchievement/Canvas/BestCard", "ContainAchievement/Canvas/ScoreCard",
          "ContainAchievement/Canvas/ButtonHome", "ContainAchievement/Canvas/ButtonPlay"}) {
        SCOPED_TRACE(path);
        GameObject* object = Find(path);
        ASSERT_NE(object, nullptr);
        ui::Rect r;
        ASSERT_TRUE(ui.CanvasRectOf(*object, r));
        // The comparisons are strict, so rectangles that only touch do not overlap: a card from x
        // 0 with width 100 clears a button starting at x 100.
        const bool overlap = card.x < r.x + r.width && r.x < card.x + card.width && card.y < r.y + r.height &&
                             r.y < card.y + card.height;
        EXPECT_FALSE(overlap);
    }
}

}  // namespace
}  // namespace qr
