// The hero's power-ups in a small hand-built world: pickups reach the hero as trigger entries, timer panels
// count fixed steps, coins fly to the magnet, the ceiling check refuses the hoverbike under a roof, and the
// free-item boxes keep their cooldown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/seams.h"
#include "game/economy/model_items_api.h"
#include "game/economy/save_load_data.h"
#include "game/platform/device_info_fake.h"
#include "game/runner/get_free_item_box.h"
#include "game/runner/hero_api.h"
#include "game/runner/hero_controller.h"
#include "game/runner/magnet_follow.h"
#include "game/runner/panel_show_use_item.h"
#include "game/runner/runner_seams.h"
#include "game/track/item_information.h"
#include "scenes/track/track_templates.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

constexpr float kStep = 0.02f;  // one frame = one fixed step

// Props are attached as plain children named after the prop; the magnet prop carries a coin field.
GameObject* FakeAttach(GameObject& hero, std::string_view, std::string_view model, std::string_view name,
                       bool) {
    GameObject* prop = hero.world().CreateObject(std::string(name), hero.transform());
    if (model == "ItemMagnet") prop->AddComponent<MagnetController>()->speedMove = 1;
    return prop;
}

class PowerUpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        gameSeams = GameSeams{};
        ModelItemsApi::setModelUseItem = FakeAttach;
        ModelItemsApi::removeModelUseItem = nullptr;
        EnsureTrackLayers();
        world = std::make_unique<World>(11);
        Modules::world = world.get();
        world->time().SetFixedDeltaTime(kStep);
        world->RegisterPrefab("PanelItem", [](GameObject& root) {
            root.world().CreateObject("RunTime", root.transform())->AddComponent<ui::Image>();
        });
        Modules::panelShowEatItemsLeft = Modules::panelShowEatItemsRight = "PanelItem";
        Modules::containMesItems = world->CreateObject("ContainMesItems");
        Modules::textXPointPlay = world->CreateObject("TextXPoint")->AddComponent<ui::Text>();
        Modules::textCoinPlay = world->CreateObject("TextCoin")->AddComponent<ui::Text>();
        Modules::itemShoeLeft = world->CreateObject("ItemShoeLeft");
        Modules::itemShoeRight = world->CreateObject("ItemShoeRight");
        Modules::itemMagnet = world->CreateObject("ItemMagnet");
        Modules::itemRocket = world->CreateObject("ItemRocket");
        Modules::itemCable = world->CreateObject("ItemCable");
        Modules::listIconItem = {"I0", "I1", "I2", "I3", "I4", "I5"};

        GameObject* heroObject = world->CreateObject("Hero");
        heroObject->SetLayer(Layers::NameToLayer("TPW-Hero"));
        auto* body = heroObject->AddComponent<Rigidbody>();
        body->isKinematic = true;
        body->useGravity = false;
        GameObject* colliderObject = world->CreateObject("Collider", heroObject->transform());
        colliderObject->SetLayer(Layers::NameToLayer("TPW-Hero"));
        colliderObject->AddComponent<BoxCollider>()->size = {1, 2, 1};
        hero = heroObject->AddComponent<HeroController>();
        hero->myCollider = colliderObject;
        hero->mySkis = "Skis001";
        Modules::mainCharacter = heroObject;
        Modules::statusGame = StatusGame::play;
        Modules::gameGuide = "NO";
        Modules::totalKey = Modules::totalSkis = Modules::totalHeadStart = Modules::totalScoreBooster = 0;
        Step();
    }
    void TearDown() override {
        world.reset();
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
        gameSeams = GameSeams{};
        ModelItemsApi::setModelUseItem = nullptr;
    }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i)
            world->Step(kStep);
    }
    // A pickup trigger on the hero; it is entered at the next fixed step.
    GameObject* Pickup(TypeItems kind, Vec3 at = {0, 0, 0}) {
        GameObject* object = world->CreateObject("Pickup");
        object->transform()->SetPosition(at);
        object->AddComponent<ItemInformation>()->typeItem = kind;
        auto* box = object->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->size = {1, 1, 1};
        return object;
    }
    void Take(TypeItems kind) {
        Pickup(kind);
        Step();
    }
    std::vector<PanelShowUseItem*> Panels() const {
        std::vector<PanelShowUseItem*> out;
        for (Transform* child : Modules::containMesItems->transform()->children())
            if (auto* p = child->gameObject()->GetComponent<PanelShowUseItem>()) out.push_back(p);
        return out;
    }
    PanelShowUseItem* PanelOf(TypeItems kind) const {
        for (PanelShowUseItem* p : Panels())
            if (p->codeItemNow == kind) return p;
        return nullptr;
    }
    bool HasProp(std::string_view name) const { return hero->transform()->FindDeep(name) != nullptr; }

    std::unique_ptr<World> world;
    HeroController* hero = nullptr;
};

TEST_F(PowerUpsTest, EachPickupHasItsEffect) {
    struct Case {
        TypeItems kind;
        bool (*check)();
        const char* prop;  // attached prop, or ""
        bool panel;
    };
    const Case cases[] = {
        {TypeItems::coin, [] { return Modules::coinPlayer == 1 && Modules::textCoinPlay->text() == "1"; }, "",
         false},
        {TypeItems::key, [] { return Modules::totalKey == 1; }, "", false},
        {TypeItems::sneaker, [] { return Modules::usePower; }, "ShoeLeft", true},
        {TypeItems::magnet, [] { return Modules::useMagnet; }, "Magnet", true},
        {TypeItems::jetpack,
         [] { return Modules::useRocket && Modules::distanceEnemy == 2 && Modules::speedAddMoreUse == 2; },
         "Rocket", true},
        {TypeItems::trampoline, [] { return Modules::useJumper && Modules::speedAddMoreUse == 1.5f; }, "",
         false},
        {TypeItems::xpoint,
         [] { return Modules::useXPoint && Modules::xPointPlayer == 2 && Modules::numberXpoint == 1; }, "",
         true},
        {TypeItems::hoverboard, [] { return Modules::totalSkis == 1; }, "", false},
        {TypeItems::scoreBooster,
         [] { return Modules::totalScoreBooster == 1 && Modules::xPointPlayer == 1; }, "", false},
        {TypeItems::headStart, [] { return Modules::totalHeadStart == 1; }, "", false},
        {TypeItems::mysteryBox, [] { return Modules::totalMysteryBox == 1; }, "", false},
        {TypeItems::hoverbike, [] { return Modules::useCable && Modules::distanceEnemy == 2; }, "Cable",
         true},
        {TypeItems::startTunner, [] { return !Modules::allowUseHoverbike; }, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        TearDown();
        SetUp();
        GameObject* item = Pickup(c.kind);
        Step();
        EXPECT_TRUE(c.check());
        if (*c.prop) {
            EXPECT_TRUE(HasProp(c.prop));
        }
        EXPECT_EQ(PanelOf(c.kind) != nullptr, c.panel);
        // Collected pickups are hidden; the trampoline stays, the tunnel marker is not collected.
        const bool staysShown = c.kind == TypeItems::trampoline || c.kind == TypeItems::startTunner;
        EXPECT_EQ(item->activeSelf(), staysShown);
    }
}

TEST_F(PowerUpsTest, PickupsOutsidePlayAreIgnoredAndTheTriggerStaysLive) {
    Modules::statusGame = StatusGame::pause;
    GameObject* coin = Pickup(TypeItems::coin);
    Step();
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_TRUE(coin->activeSelf());
}

TEST_F(PowerUpsTest, StockPickupsStopAtTheirCaps) {
    Modules::maxHoverboard = 2;
    Modules::totalSkis = 2;
    Modules::maxHeadstart = 1;
    Modules::totalHeadStart = 3;  // above the cap: nothing is taken away
    hero->RunFunctionItem(TypeItems::hoverboard, 0, false);
    hero->RunFunctionItem(TypeItems::headStart, 0, false);
    EXPECT_EQ(Modules::totalSkis, 2);
    EXPECT_EQ(Modules::totalHeadStart, 3);
}

// Durations come from the upgrade level and are counted in fixed steps; a sneaker panel stands still
// during a flight.
TEST_F(PowerUpsTest, TimersCountFixedStepsByUpgradeLevel) {
    Modules::timeUsePower = {5, 5};
    Modules::timeAddPerLevel = 2;
    Modules::levelUpgradePower = 3;  // 5 + 3 × 2 = 11 s = 550 steps
    Take(TypeItems::sneaker);
    PanelShowUseItem* panel = PanelOf(TypeItems::sneaker);
    ASSERT_NE(panel, nullptr);
    Step();  // Start
    EXPECT_EQ(panel->totalTime, 550);
    const int before = panel->runTimeCool;
    Modules::useRocket = true;  // a flight holds the other timers
    Step(20);
    EXPECT_EQ(panel->runTimeCool, before);
    Modules::useRocket = false;
    Step(10);
    EXPECT_EQ(panel->runTimeCool, before + 10);
    EXPECT_NEAR(panel->imgProgressBar->fillAmount(), 1.0f - static_cast<float>(before + 10) / 550.0f, 1e-5f);

    Step(550 - panel->runTimeCool);
    EXPECT_TRUE(Modules::usePower);  // closing: "TriClose", removal 0.3 s later
    Step(16);
    EXPECT_FALSE(Modules::usePower);
    EXPECT_FALSE(HasProp("ShoeLeft"));
    EXPECT_TRUE(Panels().empty());
}

TEST_F(PowerUpsTest, FlightTimersAlwaysRun) {
    Modules::timeUseRocket = {3, 3};
    Take(TypeItems::jetpack);
    PanelShowUseItem* panel = PanelOf(TypeItems::jetpack);
    ASSERT_NE(panel, nullptr);
    Step();
    const int before = panel->runTimeCool;
    Step(10);
    EXPECT_EQ(panel->runTimeCool, before + 10);
    EXPECT_TRUE(hero->HasFlightPanel());
}

TEST_F(PowerUpsTest, ASecondMultiplierRestartsItsPanelAndItsEndRestoresTheMultiplier) {
    Modules::xPointPlayer = 3;
    Modules::timeUseXPoint = {2, 2};
    Take(TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 6);
    Step(30);
    EXPECT_EQ(Modules::textXPointPlay->text(), "x6");
    PanelShowUseItem* panel = PanelOf(TypeItems::xpoint);
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->runTimeCool, 0);
    Take(TypeItems::xpoint);
    EXPECT_EQ(Modules::xPointPlayer, 6) << "not doubled twice";
    EXPECT_EQ(Panels().size(), 1u);
    EXPECT_LE(panel->runTimeCool, 1) << "the time starts again";
    Step(100 + 20);
    EXPECT_FALSE(Modules::useXPoint);
    EXPECT_EQ(Modules::xPointPlayer, 3);
    EXPECT_EQ(Modules::textXPointPlay->text(), "x3");
}

TEST_F(PowerUpsTest, PickingUpAPowerUpWhileItsPanelClosesKeepsIt) {
    Modules::timeUsePower = {1, 1};
    Take(TypeItems::sneaker);
    Step(51);  // the time is up: the panel is closing
    ASSERT_TRUE(PanelOf(TypeItems::sneaker)->IsClosing());
    Take(TypeItems::sneaker);
    Step(20);
    EXPECT_TRUE(Modules::usePower);
    ASSERT_NE(PanelOf(TypeItems::sneaker), nullptr);
}

TEST_F(PowerUpsTest, APanelEndingLetsTheHigherPanelsOfItsColumnDrop) {
    Modules::timeUsePower = {1, 1};
    Modules::timeUseMagnet = {30, 30};
    Modules::timeUseXPoint = {30, 30};
    Take(TypeItems::sneaker);  // slot 0
    Take(TypeItems::magnet);   // slot 1
    Take(TypeItems::xpoint);   // slot 2, above the sneakers
    PanelShowUseItem* top = PanelOf(TypeItems::xpoint);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->numberSlot, 2);
    EXPECT_EQ(PanelOf(TypeItems::magnet)->numberSlot, 1);
    Step(80);
    EXPECT_EQ(PanelOf(TypeItems::sneaker), nullptr);
    EXPECT_EQ(top->numberSlot, 0) << "dropped exactly one row";
    EXPECT_EQ(PanelOf(TypeItems::magnet)->numberSlot, 1) << "the other column stays";
    EXPECT_NEAR(top->transform()->localPosition().y, 0.0f, 1e-3f);
}

TEST_F(PowerUpsTest, TheRunEndingRemovesPanelsWithoutEndingTheirPowerUps) {
    Take(TypeItems::sneaker);
    Modules::statusGame = StatusGame::over;
    Step(2);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(Modules::usePower);
}

TEST_F(PowerUpsTest, TheMagnetPullsCoinsWithinItsRadiusAndTheyCountOnArrival) {
    Take(TypeItems::magnet);
    GameObject* row = world->CreateObject("Row");
    GameObject* nearCoin = Pickup(TypeItems::coin, {0, 1, 6});
    GameObject* farCoin = Pickup(TypeItems::coin, {0, 1, 14});
    nearCoin->transform()->SetParent(row->transform(), true);
    const Vec3 localBefore = nearCoin->transform()->localPosition();
    Step(6);
    EXPECT_NE(nearCoin->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_TRUE(HeroApi::IsPulledByMagnet(*nearCoin));
    EXPECT_EQ(farCoin->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(Modules::coinPlayer, 0) << "a flying coin is not collected by touch";
    Step(20);
    EXPECT_EQ(Modules::coinPlayer, 1);
    EXPECT_FALSE(nearCoin->activeSelf());
    EXPECT_EQ(nearCoin->transform()->parent(), row->transform()) << "back in its row";
    EXPECT_NEAR(nearCoin->transform()->localPosition().z, localBefore.z, 1e-4f);
    EXPECT_TRUE(farCoin->activeSelf());
}

TEST_F(PowerUpsTest, TheBoardFieldCollectsOnlyCoinsTheHeroPassedAbove) {
    GameObject* board = world->CreateObject("Board", hero->transform());
    auto* field = board->AddComponent<MagnetController>();
    field->typeMagnet = TypeMagnet::hoverboard;
    hero->transform()->SetPosition({0, 3, 0});
    GameObject* behindBelow = Pickup(TypeItems::coin, {0, 0, -2});
    GameObject* otherLane = Pickup(TypeItems::coin, {5, 0, -2});
    GameObject* ahead = Pickup(TypeItems::coin, {0, 0, 2});
    Step(6);
    EXPECT_NE(behindBelow->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(otherLane->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(ahead->GetComponent<MoveToMagnet>(), nullptr);
}

TEST_F(PowerUpsTest, NoHoverbikeUnderARoof) {
    GameObject* roof = world->CreateObject("Roof");
    roof->SetLayer(Layers::NameToLayer("TPW-Barrier"));
    roof->transform()->SetPosition({0, 8, 0});
    roof->AddComponent<BoxCollider>()->size = {4, 1, 4};
    hero->CheckCeintBlock();
    EXPECT_FALSE(Modules::allowUseHoverbike);
    roof->SetLayer(0);  // scenery on "Default" changes nothing
    hero->CheckCeintBlock();
    EXPECT_FALSE(Modules::allowUseHoverbike);
    roof->SetActive(false);
    hero->CheckCeintBlock();
    EXPECT_TRUE(Modules::allowUseHoverbike);
}

TEST_F(PowerUpsTest, TheDoubleTapRidesABoardOnlyWithStock) {
    hero->UseSkis();
    EXPECT_FALSE(Modules::useSkis);
    Modules::totalSkis = 2;
    hero->UseSkis();
    EXPECT_TRUE(Modules::useSkis);
    EXPECT_EQ(Modules::totalSkis, 1);
    EXPECT_TRUE(HasProp("Skis"));
    ASSERT_NE(PanelOf(TypeItems::hoverboard), nullptr);
    hero->RemoveProgress(TypeItems::hoverboard);
    Step(20);
    EXPECT_FALSE(Modules::useSkis);
    EXPECT_FALSE(HasProp("Skis"));
}

TEST_F(PowerUpsTest, RevivalDropsPropsAndTheRunningMultiplier) {
    Modules::xPointPlayer = 2;
    Take(TypeItems::xpoint);
    Take(TypeItems::sneaker);
    Take(TypeItems::magnet);
    hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);  // bought: stays for the run
    EXPECT_EQ(Modules::xPointPlayer, 5);
    Modules::statusGame = StatusGame::over;
    Step();
    hero->ResetItemUse();
    Modules::RebornGame();
    EXPECT_FALSE(HasProp("ShoeLeft") || HasProp("ShoeRight") || HasProp("Magnet"));
    EXPECT_EQ(Modules::xPointPlayer, 3);
    EXPECT_EQ(Modules::textXPointPlay->text(), "x3");
    EXPECT_FALSE(Modules::usePower || Modules::useMagnet || Modules::useXPoint);
}

GameObject* followed = nullptr;
float followTime = 0;

TEST_F(PowerUpsTest, AGateTakesTheCameraForTwoSeconds) {
    RunnerSeams::setObjectFollow = [](GameObject* target) { followed = target; };
    RunnerSeams::setTimeFollow = [](float seconds) { followTime = seconds; };
    GameObject* track = world->CreateObject("Segment");
    GameObject* gate = Pickup(TypeItems::nextGate);
    gate->transform()->SetParent(track->transform(), true);
    GameObject* point = world->CreateObject("PointFollow", gate->transform());
    gate->GetComponent<ItemInformation>()->pointFllow = point;
    Step();
    EXPECT_EQ(followed, point);
    EXPECT_FLOAT_EQ(followTime, 0.5f);
    EXPECT_EQ(gate->transform()->parent(), nullptr) << "off the track while the camera looks at it";
    EXPECT_TRUE(gate->activeSelf());
    Step(101);
    EXPECT_EQ(followed, hero->gameObject()) << "back on the hero";
    RunnerSeams::setObjectFollow = nullptr;
    RunnerSeams::setTimeFollow = nullptr;
}

TEST_F(PowerUpsTest, MissionAndChallengeTokensAdvanceTheirRecords) {
    Modules::dataMissionsUse = "Take;items;0;2;1;5";
    Modules::totalItemMissions = 2;
    Modules::runItemMissions = 0;
    hero->RunFunctionItem(TypeItems::missions, 0, false);
    EXPECT_EQ(Modules::runItemMissions, 1);
    EXPECT_FALSE(Modules::dataMissionsUse.empty());
    hero->RunFunctionItem(TypeItems::missions, 0, false);
    EXPECT_TRUE(Modules::dataMissionsUse.empty()) << "complete";
    EXPECT_EQ(Modules::dataMissionsOld, "Take;items;0;2;1;5");

    Modules::dataChallengeUse = "AB;0;3,3";
    Modules::listTextRequire = {"A", "B"};
    Modules::listTextColect.clear();
    hero->valueChallenge = "B";
    hero->indexChallenge = 1;  // set up for a later letter: does not count
    hero->RunFunctionItem(TypeItems::challenge, 0, false);
    EXPECT_TRUE(Modules::listTextColect.empty());
    hero->valueChallenge = "A";
    hero->indexChallenge = 0;
    hero->RunFunctionItem(TypeItems::challenge, 0, false);
    ASSERT_EQ(Modules::listTextColect.size(), 1u);
    hero->valueChallenge = "B";
    hero->indexChallenge = 1;
    hero->RunFunctionItem(TypeItems::challenge, 0, false);
    EXPECT_TRUE(Modules::dataChallengeUse.empty()) << "complete";
}

TEST_F(PowerUpsTest, NoAllocationPerStepWhileTimersAndTheMagnetRun) {
    Take(TypeItems::magnet);
    Take(TypeItems::sneaker);
    Take(TypeItems::xpoint);
    Step(10);
    testing::AllocationScope scope;
    Step(100);
    EXPECT_EQ(scope.Count(), 0u);
}

TEST(FreeItemBoxTest, CooldownAndAClockSetBack) {
    Modules::RestoreInitialValues();
    gameSeams = GameSeams{};
    World world(5);
    Modules::world = &world;
    KeyValueStore store;
    ASSERT_TRUE(store.OpenInMemory().Ok());
    SaveLoadData::store = &store;
    FakeDeviceInfo device;
    DeviceInfo::Use(&device);
    device.now = {2024, 5, 1, 12, 0, 0};
    Modules::SaveNewDateTime("GetSkis");
    auto* box = world.CreateObject("Box")->AddComponent<CooldownSkis>();
    box->runProgress = world.CreateObject("Progress")->AddComponent<ui::Image>();
    box->textStatus = world.CreateObject("Status")->AddComponent<ui::Text>();

    device.now.second = 10;
    box->ShowMessageBox();
    EXPECT_FALSE(box->allowClick);
    EXPECT_NEAR(box->runProgress->fillAmount(), 10.0f / 15.0f, 1e-5f);
    device.now.second = 20;
    box->UpdateTime();
    EXPECT_TRUE(box->allowClick);
    box->ButtonViewAdsClick();
    EXPECT_EQ(Modules::itemBonusViewAds, "Skis");
    box->UpdateTime();
    EXPECT_FALSE(box->allowClick) << "the claim starts a new cooldown";

    Modules::totalSkis = 4;
    device.now.minute = 0;
    device.now.hour = 11;  // set back an hour
    box->UpdateTime();
    EXPECT_EQ(Modules::totalSkis, 0);

    DeviceInfo::Use(nullptr);
    SaveLoadData::store = nullptr;
    Modules::world = nullptr;
    Modules::RestoreInitialValues();
}

}  // namespace
}  // namespace qr
