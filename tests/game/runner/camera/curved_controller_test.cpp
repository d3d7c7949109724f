// The world bend's walk: off when the setting is off, still outside play, legs that end exactly on their
// bounds, and a bound pair of equal values pinning the amount.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"
#include "game/runner/curved_controller.h"
#include "game/state/modules.h"

namespace qr {
namespace {

class CurvedTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        world = std::make_unique<World>(11);
    }
    void TearDown() override {
        world.reset();
        Modules::RestoreInitialValues();
    }
    BendSettings& bend() { return world->System<RenderSystem>().settings().bend; }
    CurvedController* Make() {
        GameObject* object = world->CreateObject("CurvedWorld");
        auto* c = object->AddComponent<CurvedController>();
        c->minXBend = -0.002f;
        c->maxXBend = 0.002f;
        c->minYBend = c->maxYBend = 0.0005f;  // equal bounds
        c->minXBias = 0;
        c->maxXBias = 10;
        c->speedXBend = {0.0003f, 0.0003f};  // every leg climbs: it must stop exactly on the maximum
        c->speedXBias = {-1, 1};
        return c;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            world->Step(0.02f);
    }
    std::unique_ptr<World> world;
};

TEST_F(CurvedTest, SettingOffSwitchesTheObjectAndTheBendOff) {
    Modules::settings.curvedWorld = 0;
    CurvedController* c = Make();
    EXPECT_FALSE(c->gameObject()->activeSelf());
    EXPECT_FALSE(bend().enabled);
    c->gameObject()->SetActive(true);  // the settings box turns it back on
    EXPECT_TRUE(bend().enabled);
}

TEST_F(CurvedTest, AmountsWalkOnlyDuringPlayAndEndOnTheirBounds) {
    Make();
    Modules::run.speedGame = 1;
    Modules::run.statusGame = StatusGame::menu;
    Steps(20);
    EXPECT_EQ(bend().bendX, 0.0f) << "still outside play";
    Modules::run.statusGame = StatusGame::play;
    float highest = 0;
    for (int i = 0; i < 40; ++i) {
        Steps(1);
        EXPECT_LE(bend().bendX, 0.002f);
        EXPECT_GE(bend().biasX, 0.0f);
        EXPECT_LE(bend().biasX, 10.0f);
        // The first step of a leg only draws; from the second on, equal bounds pin the amount.
        if (i > 0) {
            EXPECT_EQ(bend().bendY, 0.0005f) << "equal bounds pin the amount";
        }
        highest = std::max(highest, bend().bendX);
    }
    EXPECT_EQ(highest, 0.002f) << "a leg that overshoots ends exactly on the bound";
    EXPECT_EQ(bend().bendX, 0.002f) << "steps of one sign stay pinned at the bound";
    const float frozen = bend().biasX;
    Modules::run.statusGame = StatusGame::pause;
    Steps(10);
    EXPECT_EQ(bend().biasX, frozen) << "kept, not reset, outside play";
}

}  // namespace
}  // namespace qr
