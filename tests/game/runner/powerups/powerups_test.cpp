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
#include "game/platform/device_info_fake.h"
#include "game/runner/get_free_item_box.h"
#include "game/runner/hero_controller.h"
#include "game/runner/magnet_follow.h"
#include "game/runner/panel_show_use_item.h"
#include "game/state/item_add_hero.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/scene_components.h"
#include "game/track/item_information.h"
#include "scenes/track/track_templates.h"
#include "tests/support/alloc_counter.h"
#include "tests/support/fake_services.h"

namespace qr {
namespace {

constexpr float kStep = 0.02f;  // one frame = one fixed step

// Prop templates that hang on the hero's one bone; the magnet prop carries a coin field.
void RegisterProps(World& world) {
    for (const char* name :
         {"ItemShoeLeft", "ItemShoeRight", "ItemMagnet", "ItemRocket", "ItemCable", "Skis001"}) {
        world.RegisterPrefab(name, [magnet = std::string_view(name) == "ItemMagnet"](GameObject& root) {
            root.AddComponent<ItemAddHero>()->setupItem.push_back({"N01", "Bone", {}, {}, {1, 1, 1}});
            if (magnet) root.AddComponent<MagnetController>()->speedMove = 1;
        });
    }
}

class PowerUpsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        EnsureTrackLayers();
        world = std::make_unique<World>(11);
        Modules::world = world.get();
        services = std::make_unique<fakes::FakeServices>(*world);
        RegisterProps(*world);
        world->time().SetFixedDeltaTime(kStep);
        world->RegisterPrefab("PanelItem", [](GameObject& root) {
            root.world().CreateObject("RunTime", root.transform())->AddComponent<ui::Image>();
        });
        Modules::scene.panelShowEatItemsLeft = Modules::scene.panelShowEatItemsRight = "PanelItem";
        Modules::scene.containMesItems = world->CreateObject("ContainMesItems");
        Modules::scene.textXPointPlay = world->CreateObject("TextXPoint")->AddComponent<ui::Text>();
        Modules::scene.textCoinPlay = world->CreateObject("TextCoin")->AddComponent<ui::Text>();
        Modules::scene.itemShoeLeft = world->CreateObject("ItemShoeLeft");
        Modules::scene.itemShoeRight = world->CreateObject("ItemShoeRight");
        Modules::scene.itemMagnet = world->CreateObject("ItemMagnet");
        Modules::scene.itemRocket = world->CreateObject("ItemRocket");
        Modules::scene.itemCable = world->CreateObject("ItemCable");
        Modules::scene.listIconItem = {"I0", "I1", "I2", "I3", "I4", "I5"};

        GameObject* heroObject = world->CreateObject("Hero");
        world->CreateObject("Bone", heroObject->transform());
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
        Modules::scene.mainCharacter = heroObject;
        Modules::run.statusGame = StatusGame::play;
        Modules::profile.gameGuide = "NO";
        Modules::profile.totalKey = Modules::profile.totalSkis = Modules::profile.totalHeadStart =
            Modules::profile.totalScoreBooster = 0;
        Step();
    }
    void TearDown() override {
        world.reset();
        services.reset();
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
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
        for (Transform* child : Modules::scene.containMesItems->transform()->children())
            if (auto* p = child->gameObject()->GetComponent<PanelShowUseItem>(); p && !p->IsParked())
                out.push_back(p);
        return out;
    }
    PanelShowUseItem* PanelOf(TypeItems kind) const {
        for (PanelShowUseItem* p : Panels())
            if (p->codeItemNow == kind) return p;
        return nullptr;
    }
    // A prop the player sees on the hero (a power-up's prop is kept hidden between its pickups).
    bool HasProp(std::string_view name) const {
        const Transform* prop = hero->transform()->FindDeep(name);
        return prop && prop->gameObject()->activeSelf();
    }
    int PropCount(std::string_view name) const {
        int count = 0;
        CountProps(*hero->transform(), name, count);
        return count;
    }
    static void CountProps(const Transform& t, std::string_view name, int& count) {
        for (const Transform* child : t.children()) {
            if (child->gameObject()->name() == name) ++count;
            CountProps(*child, name, count);
        }
    }

    std::unique_ptr<World> world;
    std::unique_ptr<fakes::FakeServices> services;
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
        {TypeItems::coin,
         [] { return Modules::run.coinPlayer == 1 && Modules::scene.textCoinPlay->text() == "1"; }, "",
         false},
        {TypeItems::key, [] { return Modules::profile.totalKey == 1; }, "", false},
        {TypeItems::sneaker, [] { return Modules::run.usePower; }, "ShoeLeft", true},
        {TypeItems::magnet, [] { return Modules::run.useMagnet; }, "Magnet", true},
        {TypeItems::jetpack,
         [] {
             return Modules::run.useRocket && Modules::run.distanceEnemy == 2 &&
                    Modules::run.speedAddMoreUse == 2;
         },
         "Rocket", true},
        {TypeItems::trampoline, [] { return Modules::run.useJumper && Modules::run.speedAddMoreUse == 1.5f; },
         "", false},
        {TypeItems::xpoint,
         [] {
             return Modules::run.useXPoint && Modules::run.xPointPlayer == 2 &&
                    Modules::run.numberXpoint == 1;
         },
         "", true},
        {TypeItems::hoverboard, [] { return Modules::profile.totalSkis == 1; }, "", false},
        {TypeItems::scoreBooster,
         [] { return Modules::profile.totalScoreBooster == 1 && Modules::run.xPointPlayer == 1; }, "", false},
        {TypeItems::headStart, [] { return Modules::profile.totalHeadStart == 1; }, "", false},
        {TypeItems::mysteryBox, [] { return Modules::run.totalMysteryBox == 1; }, "", false},
        {TypeItems::hoverbike, [] { return Modules::run.useCable && Modules::run.distanceEnemy == 2; },
         "Cable", true},
        {TypeItems::startTunner, [] { return !Modules::run.allowUseHoverbike; }, "", false},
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
    Modules::run.statusGame = StatusGame::pause;
    GameObject* coin = Pickup(TypeItems::coin);
    Step();
    EXPECT_EQ(Modules::run.coinPlayer, 0);
    EXPECT_TRUE(coin->activeSelf());
}

TEST_F(PowerUpsTest, StockPickupsStopAtTheirCaps) {
    Modules::tuning.maxHoverboard = 2;
    Modules::profile.totalSkis = 2;
    Modules::tuning.maxHeadstart = 1;
    Modules::profile.totalHeadStart = 3;  // above the cap: nothing is taken away
    hero->RunFunctionItem(TypeItems::hoverboard, 0, false);
    hero->RunFunctionItem(TypeItems::headStart, 0, false);
    EXPECT_EQ(Modules::profile.totalSkis, 2);
    EXPECT_EQ(Modules::profile.totalHeadStart, 3);
}

// Durations come from the upgrade level and are counted in fixed steps; a sneaker panel stands still
// during a flight.
TEST_F(PowerUpsTest, TimersCountFixedStepsByUpgradeLevel) {
    Modules::tuning.timeUsePower = {5, 5};
    Modules::tuning.timeAddPerLevel = 2;
    Modules::profile.levelUpgradePower = 3;  // 5 + 3 × 2 = 11 s = 550 steps
    Take(TypeItems::sneaker);
    PanelShowUseItem* panel = PanelOf(TypeItems::sneaker);
    ASSERT_NE(panel, nullptr);
    Step();  // Start
    EXPECT_EQ(panel->totalTime, 550);
    const int before = panel->runTimeCool;
    Modules::run.useRocket = true;  // a flight holds the other timers
    Step(20);
    EXPECT_EQ(panel->runTimeCool, before);
    Modules::run.useRocket = false;
    Step(10);
    EXPECT_EQ(panel->runTimeCool, before + 10);
    EXPECT_NEAR(panel->imgProgressBar->fillAmount(), 1.0f - static_cast<float>(before + 10) / 550.0f, 1e-5f);

    Step(550 - panel->runTimeCool);
    EXPECT_TRUE(Modules::run.usePower);  // closing: "TriClose", removal 0.3 s later
    Step(16);
    EXPECT_FALSE(Modules::run.usePower);
    EXPECT_FALSE(HasProp("ShoeLeft"));
    EXPECT_TRUE(Panels().empty());

    // The next pair shows the props the first left on the hero, not new copies of the template.
    hero->RunFunctionItem(TypeItems::sneaker, 0, false);
    Step();
    EXPECT_TRUE(HasProp("ShoeLeft") && HasProp("ShoeRight"));
    EXPECT_EQ(PropCount("ShoeLeft"), 1);
}

TEST_F(PowerUpsTest, FlightTimersAlwaysRun) {
    Modules::tuning.timeUseRocket = {3, 3};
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
    Modules::run.xPointPlayer = 3;
    Modules::tuning.timeUseXPoint = {2, 2};
    Take(TypeItems::xpoint);
    EXPECT_EQ(Modules::run.xPointPlayer, 6);
    Step(30);
    EXPECT_EQ(Modules::scene.textXPointPlay->text(), "x6");
    PanelShowUseItem* panel = PanelOf(TypeItems::xpoint);
    ASSERT_NE(panel, nullptr);
    EXPECT_GT(panel->runTimeCool, 0);
    Take(TypeItems::xpoint);
    EXPECT_EQ(Modules::run.xPointPlayer, 6) << "not doubled twice";
    EXPECT_EQ(Panels().size(), 1u);
    EXPECT_LE(panel->runTimeCool, 1) << "the time starts again";
    Step(100 + 20);
    EXPECT_FALSE(Modules::run.useXPoint);
    EXPECT_EQ(Modules::run.xPointPlayer, 3);
    EXPECT_EQ(Modules::scene.textXPointPlay->text(), "x3");
}

TEST_F(PowerUpsTest, PickingUpAPowerUpWhileItsPanelClosesKeepsIt) {
    Modules::tuning.timeUsePower = {1, 1};
    Take(TypeItems::sneaker);
    Step(51);  // the time is up: the panel is closing
    ASSERT_TRUE(PanelOf(TypeItems::sneaker)->IsClosing());
    Take(TypeItems::sneaker);
    Step(20);
    EXPECT_TRUE(Modules::run.usePower);
    ASSERT_NE(PanelOf(TypeItems::sneaker), nullptr);
}

TEST_F(PowerUpsTest, APanelEndingLetsTheHigherPanelsOfItsColumnDrop) {
    Modules::tuning.timeUsePower = {1, 1};
    Modules::tuning.timeUseMagnet = {30, 30};
    Modules::tuning.timeUseXPoint = {30, 30};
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
    Modules::run.statusGame = StatusGame::over;
    Step(2);
    EXPECT_TRUE(Panels().empty());
    EXPECT_TRUE(Modules::run.usePower);

    // The next run's pickup takes the parked panel again, with its time from the start.
    const std::size_t objects = Modules::scene.containMesItems->transform()->children().size();
    Modules::run.statusGame = StatusGame::play;
    Modules::run.usePower = false;
    Take(TypeItems::magnet);
    ASSERT_EQ(Panels().size(), 1u);
    EXPECT_EQ(Modules::scene.containMesItems->transform()->children().size(), objects);
    EXPECT_EQ(Panels()[0]->codeItemNow, TypeItems::magnet);
    EXPECT_EQ(Panels()[0]->runTimeCool, 0);
    EXPECT_TRUE(Panels()[0]->gameObject()->activeSelf());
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
    EXPECT_NE(nearCoin->GetComponent<IMagnetPull>(), nullptr) << "the track leaves a pulled coin alone";
    EXPECT_EQ(farCoin->GetComponent<MoveToMagnet>(), nullptr);
    EXPECT_EQ(Modules::run.coinPlayer, 0) << "a flying coin is not collected by touch";
    Step(20);
    EXPECT_EQ(Modules::run.coinPlayer, 1);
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
    EXPECT_FALSE(Modules::run.allowUseHoverbike);
    roof->SetLayer(0);  // scenery on "Default" changes nothing
    hero->CheckCeintBlock();
    EXPECT_FALSE(Modules::run.allowUseHoverbike);
    roof->SetActive(false);
    hero->CheckCeintBlock();
    EXPECT_TRUE(Modules::run.allowUseHoverbike);
}

TEST_F(PowerUpsTest, TheDoubleTapRidesABoardOnlyWithStock) {
    hero->UseSkis();
    EXPECT_FALSE(Modules::run.useSkis);
    Modules::profile.totalSkis = 2;
    hero->UseSkis();
    EXPECT_TRUE(Modules::run.useSkis);
    EXPECT_EQ(Modules::profile.totalSkis, 1);
    EXPECT_TRUE(HasProp("Skis"));
    ASSERT_NE(PanelOf(TypeItems::hoverboard), nullptr);
    hero->RemoveProgress(TypeItems::hoverboard);
    Step(20);
    EXPECT_FALSE(Modules::run.useSkis);
    EXPECT_FALSE(HasProp("Skis"));
}

TEST_F(PowerUpsTest, RevivalDropsPropsAndTheRunningMultiplier) {
    Modules::run.xPointPlayer = 2;
    Take(TypeItems::xpoint);
    Take(TypeItems::sneaker);
    Take(TypeItems::magnet);
    hero->RunFunctionItem(TypeItems::scoreBooster, 0, true);  // bought: stays for the run
    EXPECT_EQ(Modules::run.xPointPlayer, 5);
    Modules::run.statusGame = StatusGame::over;
    Step();
    hero->ResetItemUse();
    Modules::RebornGame();
    EXPECT_FALSE(HasProp("ShoeLeft") || HasProp("ShoeRight") || HasProp("Magnet"));
    EXPECT_EQ(Modules::run.xPointPlayer, 3);
    EXPECT_EQ(Modules::scene.textXPointPlay->text(), "x3");
    EXPECT_FALSE(Modules::run.usePower || Modules::run.useMagnet || Modules::run.useXPoint);
}

TEST_F(PowerUpsTest, AGateTakesTheCameraForTwoSeconds) {
    const fakes::FakeFollowCamera& camera = services->camera;
    GameObject* track = world->CreateObject("Segment");
    GameObject* gate = Pickup(TypeItems::nextGate);
    gate->transform()->SetParent(track->transform(), true);
    GameObject* point = world->CreateObject("PointFollow", gate->transform());
    gate->GetComponent<ItemInformation>()->pointFllow = point;
    Step();
    EXPECT_EQ(camera.followed, point);
    EXPECT_FLOAT_EQ(camera.timeFollow, 0.5f);
    EXPECT_EQ(gate->transform()->parent(), nullptr) << "off the track while the camera looks at it";
    EXPECT_TRUE(gate->activeSelf());
    Step(101);
    EXPECT_EQ(camera.followed, hero->gameObject()) << "back on the hero";
}

TEST_F(PowerUpsTest, MissionAndChallengeTokensAdvanceTheirRecords) {
    Modules::profile.dataMissionsUse = "Take;items;0;2;1;5";
    Modules::missions.totalItemMissions = 2;
    Modules::missions.runItemMissions = 0;
    hero->RunFunctionItem(TypeItems::missions, 0, false);
    EXPECT_EQ(Modules::missions.runItemMissions, 1);
    EXPECT_FALSE(Modules::profile.dataMissionsUse.empty());
    hero->RunFunctionItem(TypeItems::missions, 0, false);
    EXPECT_TRUE(Modules::profile.dataMissionsUse.empty()) << "complete";
    EXPECT_EQ(Modules::profile.dataMissionsOld, "Take;items;0;2;1;5");

    Modules::profile.dataChallengeUse = "AB;0;3,3";
    Modules::missions.listTextRequire = {"A", "B"};
    Modules::missions.listTextColect.clear();
    hero->valueChallenge = "B";
    hero->indexChallenge = 1;  // set up for a later letter: does not count
    hero->RunFunctionItem(TypeItems::challenge, 0, false);
    EXPECT_TRUE(Modules::missions.listTextColect.empty());
    hero->valueChallenge = "A";
    hero->indexChallenge = 0;
    hero->RunFunctionItem(TypeItems::challenge, 0, false);
    ASSERT_EQ(Modules::missions.listTextColect.size(), 1u);
    hero->valueChallenge = "B";
    hero->indexChallenge = 1;
    hero->RunFunctionItem(TypeItems::challenge, 0, false);
    EXPECT_TRUE(Modules::profile.dataChallengeUse.empty()) << "complete";
}

// The end of the tutorial shows the panels of the records in use with this run's progress in them.
TEST_F(PowerUpsTest, TheEndOfTheTutorialShowsTheRecordsPanelsFilledIn) {
    Modules::scene.panelMissions = world->CreateObject("PanelMissions");
    Modules::scene.panelChallenge = world->CreateObject("PanelChallenge");
    Modules::scene.panelMissions->SetActive(false);
    Modules::scene.panelChallenge->SetActive(false);
    Modules::profile.dataMissionsUse = "Take;items;0;2;1;5";
    Modules::profile.dataChallengeUse = "AB;0;3,3;x;y";
    hero->RemoveGuide();
    EXPECT_TRUE(Modules::scene.panelMissions->activeSelf());
    EXPECT_TRUE(Modules::scene.panelChallenge->activeSelf());
    EXPECT_EQ(services->missions.missionUpdates, 1);
    EXPECT_EQ(services->missions.challengeUpdates, 1);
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
    World world(5);
    fakes::FakeServices services(world);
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
    Modules::profile.totalSkis = 4;
    box->ButtonViewAdsClick();
    ASSERT_EQ(services.videos.asked, std::vector<std::string>{"Skis"}) << "the claim asks for a video";
    box->ButtonViewAdsClick();
    EXPECT_EQ(services.videos.asked.size(), 1u) << "one video at a time";
    EXPECT_EQ(Modules::profile.totalSkis, 4) << "nothing is paid before the video was watched";
    services.videos.GameVideoCallBack();
    EXPECT_EQ(Modules::run.itemBonusViewAds, "Skis");
    EXPECT_GE(Modules::profile.totalSkis, 5);
    EXPECT_LE(Modules::profile.totalSkis, 6) << "1 or 2 hoverboards";
    box->UpdateTime();
    EXPECT_FALSE(box->allowClick) << "the reward starts a new cooldown";

    // A clock set back an hour starts the cooldown again from now and leaves the stock alone.
    const int stock = Modules::profile.totalSkis;
    device.now = {2024, 5, 1, 11, 0, 0};
    box->UpdateTime();
    EXPECT_EQ(Modules::profile.totalSkis, stock);
    EXPECT_FALSE(box->allowClick);
    device.now.second = 14;
    box->UpdateTime();
    EXPECT_FALSE(box->allowClick);
    device.now.second = 15;
    box->UpdateTime();
    EXPECT_TRUE(box->allowClick) << "a whole cooldown from the corrected time, no longer";

    DeviceInfo::Use(nullptr);
    SaveLoadData::store = nullptr;
    Modules::world = nullptr;
    Modules::RestoreInitialValues();
}

}  // namespace
}  // namespace qr
