// The in-run power-up timer panels: where a new one goes, what it shows, and a repeat restarting it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/runner/panel_show_use_item.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "tests/support/fake_services.h"

namespace qr {
namespace {

// ---- Timer panels ----

TEST(TimerPanels, SlotRule) {
    struct Case {
        std::vector<int> taken;
        bool leftBusy;
        int slot;
    };
    for (const Case& c :
         {Case{{}, false, 0}, Case{{}, true, 1}, Case{{0}, false, 1}, Case{{0, 1}, false, 2},
          Case{{1, 0, 2}, false, 3}, Case{{1}, true, 3}, Case{{1, 3}, true, 5}, Case{{3}, true, 1},
          Case{{0, 2}, false, 1}, Case{{1, 2}, false, 0}, Case{{0, 1, 3}, true, 5}}) {
        EXPECT_EQ(PanelShowUseItem::ChoosePanelSlot(c.taken, c.leftBusy), c.slot)
            << ::testing::PrintToString(c.taken);
    }
}

// The transitions a panel is asked for, in order.
struct TransitionLog : ITransitionTarget {
    std::vector<std::string>* log = nullptr;
    void SetTrigger(std::string_view trigger) override { log->push_back("set " + std::string(trigger)); }
};

class TimerPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Modules::world = &world;
        auto build = [this](GameObject& root) {
            World& w = root.world();
            root.AddComponent<TransitionLog>()->log = &triggers;
            w.CreateObject("Icon", root.transform())->AddComponent<ui::Image>();
            w.CreateObject("RunTime", root.transform())->AddComponent<ui::Image>()->SetFillAmount(0.2f);
            w.CreateObject("Number", root.transform())->AddComponent<ui::Text>()->SetText("?");
        };
        world.RegisterPrefab("PanelLeft", build);
        world.RegisterPrefab("PanelRight", build);
        Modules::scene.panelShowEatItemsLeft = "PanelLeft";
        Modules::scene.panelShowEatItemsRight = "PanelRight";
        container = world.CreateObject("MesItems");
        Modules::scene.containMesItems = container;
    }
    void TearDown() override {
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }
    PanelShowUseItem* Panel(int i) {
        return container->transform()->GetChild(i)->gameObject()->GetComponent<PanelShowUseItem>();
    }

    World world;
    fakes::FakeServices services{world};
    GameObject* container = nullptr;
    std::vector<std::string> triggers;
};

TEST_F(TimerPanelTest, WithAHeadStartOwnedPanelsTakeTheRightColumn) {
    Modules::profile.totalHeadStart = 1;
    PanelShowUseItem::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
    PanelShowUseItem::SetPanelShowItem(TypeItems::sneaker, "IconShoe");
    ASSERT_EQ(container->transform()->childCount(), 2);
    EXPECT_EQ(Panel(0)->numberSlot, 1);
    EXPECT_EQ(Panel(1)->numberSlot, 3);
    EXPECT_EQ(Panel(0)->gameObject()->name(), "PanelRight");
    EXPECT_EQ(Panel(0)->transform()->localPosition(), Vec3(250, 0, 0));
    EXPECT_EQ(Panel(1)->transform()->localPosition(), Vec3(250, 60, 0));
    EXPECT_EQ(Panel(0)->transform()->Find("Icon")->gameObject()->GetComponent<ui::Image>()->sprite,
              "IconMagnet");
    EXPECT_EQ(Panel(0)->transform()->Find("RunTime")->gameObject()->GetComponent<ui::Image>()->fillAmount(),
              1.0f);
    EXPECT_EQ(Panel(0)->transform()->Find("Number")->gameObject()->GetComponent<ui::Text>()->text(), "");
    EXPECT_EQ(Panel(0)->timeUseItem, Vec2(5, 10));
}

TEST_F(TimerPanelTest, WithoutConsumablesPanelsAlternateAndARepeatRestarts) {
    Modules::profile.totalSkis = 4;
    PanelShowUseItem::SetPanelShowItem(TypeItems::magnet, "m");
    PanelShowUseItem::SetPanelShowItem(TypeItems::hoverboard, "h");
    PanelShowUseItem::SetPanelShowItem(TypeItems::jetpack, "j");
    ASSERT_EQ(container->transform()->childCount(), 3);
    EXPECT_EQ(Panel(0)->numberSlot, 0);
    EXPECT_EQ(Panel(1)->numberSlot, 1);
    EXPECT_EQ(Panel(2)->numberSlot, 2);
    EXPECT_EQ(Panel(0)->transform()->localPosition(), Vec3(-490, 0, 0));
    EXPECT_EQ(Panel(1)->transform()->localPosition(), Vec3(250, 0, 0));
    EXPECT_EQ(Panel(2)->transform()->localPosition(), Vec3(-490, 60, 0));
    EXPECT_EQ(Panel(1)->transform()->Find("Number")->gameObject()->GetComponent<ui::Text>()->text(), "3");

    triggers.clear();
    Modules::profile.levelUpgradeMagnet = 2;
    PanelShowUseItem::SetPanelShowItem(TypeItems::magnet, "m");
    EXPECT_EQ(container->transform()->childCount(), 3) << "a running power-up restarts its panel";
    EXPECT_EQ(Panel(0)->timeUseItem, Vec2(11, 16));
    EXPECT_EQ(triggers, (std::vector<std::string>{"set TriOpen"}));
}

}  // namespace
}  // namespace qr
