// A leaderboard list built with the scene's templates inside the real main scene, as the results page
// will host it: rows stacked from the top of a scrolling block, odd rows tinted, the loading panel.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/text.h"
#include "game/services/leaderboard_list.h"
#include "game/state/modules.h"
#include "scenes/game_scenes.h"
#include "scenes/leaderboard_lists.h"

namespace qr {
namespace {

// Builds the list inside a real page, then checks it in two states: waiting for a reply, and
// filled by one set directly, so no server is needed.
TEST(LeaderboardLists, RowsStackInAScrollingBlock) {
    Modules::RestoreInitialValues();
    auto world = std::make_unique<World>(2);
    Modules::world = world.get();
    RegisterGameScenes(*world);
    ASSERT_TRUE(world->LoadSceneNow("MainGame"));
    world->Step(1.0f / 60.0f);
    GameObject* page = Modules::scene.containAchievement.Get();
    ASSERT_NE(page, nullptr);
    page->SetActive(true);
    LeaderboardList* list = leaderboard_scene::BuildLeaderboardList(*world, *page, "ListCountry",
                                                                    ScoreList::country, {0, 0}, {420, 400});
    list->ShowState();
    EXPECT_TRUE(list->panelLoading->activeSelf());

    // Records are split at line breaks and fields at semicolons. No Step follows, so SetReply
    // itself has to hide the panel and build the rows.
    list->SetReply("Mia;Null;2400\nLeo;Null;1500\nAna;Null;700");
    EXPECT_FALSE(list->panelLoading->activeSelf());
    ASSERT_EQ(list->RowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject* row = list->Row(i);
        const auto* rect = row->GetComponent<ui::RectTransform>();
        // Offsets run downward from the top: row 0 at 0, row 2 at -2 * kRowHeight.
        EXPECT_FLOAT_EQ(rect->anchoredPosition().y, -leaderboard_scene::kRowHeight * static_cast<float>(i));
        // Compared in both directions: row 1 must have the tint, and rows 0 and 2 must not.
        EXPECT_EQ(row->GetComponent<ui::Image>()->color == Modules::tuning.colorListLine, i == 1);
        EXPECT_EQ(row->transform()->Find("Index")->gameObject()->GetComponent<ui::Text>()->text(),
                  std::to_string(i + 1));
    }
    auto* scroll = list->block()->GetComponent<ui::ScrollList>();
    ASSERT_NE(scroll, nullptr);
    // The content's height follows the row count, which is what gives the block its scroll range.
    EXPECT_FLOAT_EQ(scroll->content->sizeDelta.y, 3 * leaderboard_scene::kRowHeight);
    // The world is destroyed while Modules::world still points at it; the shared state is reset
    // last, for the next test.
    world.reset();
    Modules::world = nullptr;
    Modules::RestoreInitialValues();
}

}  // namespace
}  // namespace qr
