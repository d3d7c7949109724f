// Segment contents and what each pickup and obstacle decides: the spread reset, the start gate, trains,
// the count-up effect.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/state/modules.h"
#include "game/track/barrier_controller.h"
#include "game/track/effect_up_score.h"
#include "game/track/item_information.h"
#include "game/track/terrain_information.h"

namespace qr::testing {
namespace {

// Each test gets its own World, and the static Modules state points to it while the test runs.
// Modules outlives a test, so it is reset on both sides: a leftover statusGame, useRocket or
// gameGuide would change what the start gate shows in the next one.
class Contents : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        Modules::world = &world;
        Modules::profile.gameGuide = "NO";
        Modules::run.statusGame = StatusGame::play;
    }
    void TearDown() override {
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    // Does not run CallStart, so a test can still change typeItem or objectOther before the item
    // decides. The position is set with SetPosition, not SetLocalPosition, so `at` is a world
    // position under a parent too.
    GameObject* Pickup(Vec3 at, int percent = 100, Transform* parent = nullptr) {
        GameObject* o = world.CreateObject("Pickup", parent);
        o->transform()->SetPosition(at);
        auto* item = o->AddComponent<ItemInformation>();
        item->typeItem = TypeItems::magnet;
        item->percentShow = percent;
        return o;
    }
    GameObject* Barrier(Vec3 at, float length, float speedMove = 0) {
        GameObject* o = world.CreateObject("Barrier");
        o->transform()->SetPosition(at);
        auto* b = o->AddComponent<BarrierController>();
        b->lengthBarrier = length;
        b->speedMove = speedMove;
        return o;
    }
    World world{11};
};

TEST_F(Contents, SpreadResetTakesTenObjectsPerFrame) {
    GameObject* segment = world.CreateObject("Segment");
    auto* info = segment->AddComponent<TerrainInformation>();
    GameObject* displays = world.CreateObject("Displays", segment->transform());
    GameObject* insteads = world.CreateObject("Insteads", segment->transform());
    GameObject* coins = world.CreateObject("Coins", segment->transform());
    GameObject* coinInsteads = world.CreateObject("CoinInsteads", segment->transform());
    info->containDisplays = displays;
    info->containInsteads = insteads;
    info->coinDisplays = coins;
    info->coinInsteads = coinInsteads;
    for (int i = 0; i < 30; ++i)
        Pickup(Vec3(0, 0, 40.0f + static_cast<float>(i)), 100, displays->transform());
    for (int i = 0; i < 8; ++i)
        world.CreateObject("Instead", insteads->transform());
    // GetStart collects the children of the containers into listDisplays and listInsteads, so the
    // containers must be filled before it runs.
    info->GetStart();
    ASSERT_EQ(info->listDisplays.size(), 30u);
    ASSERT_EQ(info->listInsteads.size(), 8u);
    // Switched off by hand, so that an active display in the counts below can only be one the
    // reset has already reached.
    for (auto& d : info->listDisplays)
        d->SetActive(false);
    info->Restart(true);
    // One reset takes 8 insteads, 1 phase switch, 30 displays and 1 finishing step: 40 in all,
    // exactly four frames of ten.
    int shown[4];
    for (int frame = 0; frame < 4; ++frame) {
        world.Step(0.02f);
        shown[frame] = 0;
        for (auto& d : info->listDisplays)
            shown[frame] += d->activeSelf() ? 1 : 0;
    }
    // 8 insteads + the phase switch + 1 display; then 10, 10, 9 and the finish.
    EXPECT_EQ(shown[0], 1);
    EXPECT_EQ(shown[1], 11);
    EXPECT_EQ(shown[2], 21);
    EXPECT_EQ(shown[3], 30);
    EXPECT_FALSE(info->startReset);
    for (auto& i : info->listInsteads)
        EXPECT_FALSE(i->activeSelf());
}

// GetStart remembers where a display stands and Restart puts it back there. Restart(false) does
// this inside the call, so no world.Step comes before the checks.
TEST_F(Contents, AMovedDisplayIsBackAtItsPlaceAfterAnImmediateReset) {
    GameObject* segment = world.CreateObject("Segment");
    auto* info = segment->AddComponent<TerrainInformation>();
    GameObject* displays = world.CreateObject("Displays", segment->transform());
    info->containDisplays = displays;
    info->coinDisplays = world.CreateObject("Coins", segment->transform());
    info->coinInsteads = world.CreateObject("CoinInsteads", segment->transform());
    GameObject* train = world.CreateObject("Train", displays->transform());
    train->transform()->SetLocalPosition(Vec3(5, 0, 60));
    train->AddComponent<BarrierController>()->lengthBarrier = 20;
    info->GetStart();
    train->transform()->SetLocalPosition(Vec3(5, 0, 12));
    info->Restart(false);
    EXPECT_EQ(train->transform()->localPosition(), Vec3(5, 0, 60));
    EXPECT_TRUE(train->activeSelf());
}

// The distance limit is strict in the menu, where z 30 is hidden and 30.5 is shown, and does not
// apply in play, where 30 is shown. In the over and stop states even z 80 is hidden.
TEST_F(Contents, StartGateByStateDistanceAndFlight) {
    struct Case {
        StatusGame state;
        float z;
        bool shown;
    } cases[] = {{StatusGame::menu, 30.0f, false}, {StatusGame::menu, 30.5f, true},
                 {StatusGame::play, 30.0f, true},  {StatusGame::start, 10.0f, false},
                 {StatusGame::over, 80.0f, false}, {StatusGame::stop, 80.0f, false}};
    for (const Case& c : cases) {
        Modules::run.statusGame = c.state;
        GameObject* p = Pickup(Vec3(0, 0, c.z));
        p->GetComponent<ItemInformation>()->CallStart();
        EXPECT_EQ(p->activeSelf(), c.shown) << static_cast<int>(c.state) << " z " << c.z;
    }
    Modules::run.statusGame = StatusGame::play;
    Modules::run.useRocket = true;
    GameObject* shortOne = Barrier(Vec3(0, 0, 60), 3);
    GameObject* train = Barrier(Vec3(0, 0, 60), 10);
    shortOne->GetComponent<BarrierController>()->CallStart();
    train->GetComponent<BarrierController>()->CallStart();
    EXPECT_FALSE(shortOne->activeSelf());
    EXPECT_TRUE(train->activeSelf());
    Modules::profile.gameGuide = "YES";
    GameObject* tutorial = Pickup(Vec3(0, 0, 60));
    tutorial->GetComponent<ItemInformation>()->CallStart();
    EXPECT_FALSE(tutorial->activeSelf());
}

TEST_F(Contents, APickupNeverShownGivesWayToItsStandIn) {
    GameObject* standIn = world.CreateObject("Row");
    for (int i = 0; i < 3; ++i) {
        GameObject* coin = world.CreateObject("Coin", standIn->transform());
        coin->AddComponent<ItemInformation>();
        coin->SetActive(false);
    }
    standIn->SetActive(false);
    GameObject* p = Pickup(Vec3(0, 0, 60), 0);
    p->GetComponent<ItemInformation>()->objectOther = standIn;
    p->GetComponent<ItemInformation>()->CallStart();
    EXPECT_FALSE(p->activeSelf());
    EXPECT_TRUE(standIn->activeSelf());
    // activeSelf reads an object's own flag, and each coin was switched off separately, so waking
    // only the parent would leave the coins hidden.
    for (Transform* c : standIn->transform()->children())
        EXPECT_TRUE(c->gameObject()->activeSelf());
}

// With 1000 draws at 30 percent the expected count is 300 with a standard deviation of about 14.5,
// so the limits of 250 and 350 lie almost 3.5 deviations away.
TEST_F(Contents, PercentShowSplitsRoughlyAsAskedWithASeed) {
    int shown = 0;
    for (int i = 0; i < 1000; ++i) {
        GameObject* p = Pickup(Vec3(0, 0, 60), 30);
        p->GetComponent<ItemInformation>()->CallStart();
        shown += p->activeSelf() ? 1 : 0;
    }
    EXPECT_GT(shown, 250);
    EXPECT_LT(shown, 350);
}

// CallStart hides the coins, and a later step reveals them once the row is near enough. The limit
// lies between z 80, where a step changes nothing, and z 50, where one step is enough.
TEST_F(Contents, CoinRowRevealsOnlyWithinRangeAhead) {
    GameObject* row = Pickup(Vec3(0, 0, 80));
    row->GetComponent<ItemInformation>()->typeItem = TypeItems::coin;
    GameObject* coin = world.CreateObject("Coin", row->transform());
    row->GetComponent<ItemInformation>()->CallStart();
    EXPECT_FALSE(coin->activeSelf());
    world.Step(0.02f);
    EXPECT_FALSE(coin->activeSelf());
    row->transform()->SetPosition(Vec3(0, 0, 50));
    world.Step(0.02f);
    EXPECT_TRUE(coin->activeSelf());
}

// Hiding goes by each coin's own position, not the row's. With the row at -10, coin 0 is at -10
// and hidden, so the line itself counts as behind, while coin 1 at -7.5 stays. The row object goes
// only with its last coin.
TEST_F(Contents, ALongRowHidesCoinByCoinAsEachFallsBehind) {
    // Twelve coins 2.5 apart: when the first is 10 behind the hero, the far ones are still ahead of it.
    GameObject* row = Pickup(Vec3(0, 0, 40));
    row->GetComponent<ItemInformation>()->typeItem = TypeItems::coin;
    std::vector<GameObject*> coins;
    for (int i = 0; i < 12; ++i) {
        coins.push_back(world.CreateObject("Coin", row->transform()));
        coins.back()->transform()->SetLocalPosition({0, 1, 2.5f * static_cast<float>(i)});
    }
    row->GetComponent<ItemInformation>()->CallStart();
    world.Step(0.02f);
    ASSERT_TRUE(coins.back()->activeSelf());
    row->transform()->SetPosition(Vec3(0, 0, -10));  // the first coin exactly at the hiding line
    world.Step(0.02f);
    EXPECT_TRUE(row->activeSelf());
    EXPECT_FALSE(coins[0]->activeSelf());
    for (std::size_t i = 1; i < coins.size(); ++i)
        EXPECT_TRUE(coins[i]->activeSelf()) << "coin " << i;
    row->transform()->SetPosition(Vec3(0, 0, -10.0f - 2.5f * 11));  // the last one there too
    world.Step(0.02f);
    EXPECT_FALSE(coins.back()->activeSelf());
    EXPECT_FALSE(row->activeSelf());
}

// speedMove is a distance per physics step, not per second: one step of 0.02 s takes the train
// from 110 to 109.8, whereas a speed per second would give 109.996 and miss the tolerance.
TEST_F(Contents, TrainStandsUntilWithinRangeThenMovesPerPhysicsStep) {
    GameObject* train = Barrier(Vec3(0, 0, 120.5f), 20, -0.2f);
    train->GetComponent<BarrierController>()->CallStart();
    Modules::run.speedGame = 1;
    world.Step(0.02f);
    EXPECT_FLOAT_EQ(train->transform()->position().z, 120.5f);  // near end 110.5
    train->transform()->SetPosition(Vec3(0, 0, 110));           // near end 100
    world.Step(0.02f);
    EXPECT_NEAR(train->transform()->position().z, 109.8f, 1e-4f);
}

// At 0.2 per step, 100 steps cover up to 20 units, from z 75 to 55. statusPlay ends up true
// although the lights are off, so the flag does not mean that they are lit.
TEST_F(Contents, HornWarnsAtMostOncePerPass) {
    GameObject* train = Barrier(Vec3(5, 0, 75), 20, -0.2f);
    auto* b = train->GetComponent<BarrierController>();
    GameObject* lights = world.CreateObject("Lights", train->transform());
    b->listLights = lights;
    b->CallStart();
    EXPECT_FALSE(lights->activeSelf());
    Modules::run.speedGame = 1;
    for (int i = 0; i < 100; ++i)
        world.Step(0.02f);
    EXPECT_TRUE(b->statusPlay);
    EXPECT_FALSE(lights->activeSelf());  // the hero (none: at the origin) is in another lane
}

// Each step adds a tenth of the target, so 100 is reached on the tenth frame, the eleventh goes
// over to 110 and the twelfth falls back to 100. The repeated 100 after that shows that the count
// has stopped.
TEST_F(Contents, CountUpPassesTenPercentOverAndSettles) {
    GameObject* label = world.CreateObject("Number");
    auto* text = label->AddComponent<ui::Text>();
    text->fontSize = 20;
    auto* effect = label->AddComponent<EffectUpScore>();
    effect->text = text;
    // Start must have run before StartEffect is called, and a step of zero length runs it without
    // advancing time.
    world.Step(0.0f);  // Start
    effect->StartEffect(100);
    std::vector<std::string> seen;
    for (int i = 0; i < 14; ++i) {
        world.Step(0.02f);
        seen.push_back(text->text());
    }
    const std::vector<std::string> expected = {"10", "20", "30",  "40",  "50",  "60",  "70",
                                               "80", "90", "100", "110", "100", "100", "100"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(text->fontSize, 20);
    EXPECT_EQ(text->color, Color::White());
}

}  // namespace
}  // namespace qr::testing
