// The shared state record: run reset and revival, item durations, timer panel slots, coin sounds and voices,
// number parsing, hierarchy helpers and saved date-times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/io/kv_store.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/seams.h"
#include "game/economy/save_load_data.h"
#include "game/platform/device_info_fake.h"

namespace qr {

namespace {

// A short silent clip; the fake voices only pass it on.
AudioClipHandle FakeClip() { return AudioClip::FromPcm16("tick", std::vector<std::int16_t>(64, 0), 22050); }

class ModulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        gameSeams = GameSeams{};
        Modules::world = &world;
    }
    void TearDown() override {
        Modules::world = nullptr;
        gameSeams = GameSeams{};
        Modules::RestoreInitialValues();
    }
    // Advances game time by `seconds` in frames the world accepts.
    void Advance(double seconds) {
        while (seconds > 1e-9) {
            float frame = static_cast<float>(std::min(seconds, 0.05));
            world.Step(frame);
            seconds -= frame;
        }
    }

    World world;
};

// ---- Sounds ----

struct VoiceLog {
    std::vector<bool> busy;
    struct Play {
        std::size_t voice;
        float pitch;
    };
    std::vector<Play> plays;

    void Connect() {
        gameSeams.engine.voiceIsPlaying = [this](std::size_t i) { return i < busy.size() && busy[i]; };
        gameSeams.engine.voicePlay = [this](std::size_t i, const std::shared_ptr<AudioClip>&, float pitch) {
            plays.push_back({i, pitch});
        };
    }
};

TEST_F(ModulesTest, CoinSoundsRateLimitRiseInPitchAndRestartAfterAPause) {
    VoiceLog log;
    log.Connect();
    Modules::audioSource.resize(2);
    auto clip = FakeClip();
    Advance(1.0);

    // 0.05 s apart: only every other one plays.
    for (int i = 0; i < 4; ++i) {
        Modules::PlayAudioClipFree(clip, true);
        Advance(0.05);
    }
    ASSERT_EQ(log.plays.size(), 2u);
    EXPECT_FLOAT_EQ(log.plays[0].pitch, 0.75f);
    EXPECT_FLOAT_EQ(log.plays[1].pitch, 0.79f);

    // 0.3 s apart: +0.04 each, held at 0.95.
    log.plays.clear();
    for (int i = 0; i < 7; ++i) {
        Advance(0.3);
        Modules::PlayAudioClipFree(clip, true);
    }
    const float expected[] = {0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.95f, 0.95f};
    ASSERT_EQ(log.plays.size(), 7u);
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(log.plays[static_cast<std::size_t>(i)].pitch, expected[i], 1e-5f) << i;

    // A 0.5 s pause starts over.
    Advance(0.5);
    Modules::PlayAudioClipFree(clip, true);
    EXPECT_FLOAT_EQ(log.plays.back().pitch, 0.75f);

    // Other sounds play at pitch 1 and leave the coin state alone.
    Modules::PlayAudioClipFree(clip, false);
    EXPECT_FLOAT_EQ(log.plays.back().pitch, 1.0f);
    EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.75f);
}

TEST_F(ModulesTest, VoiceIsTheFirstFreeOneOrTheFirstWhenAllAreBusy) {
    VoiceLog log;
    log.Connect();
    auto clip = FakeClip();
    Modules::audioSource.resize(3);

    struct Case {
        std::vector<bool> busy;
        std::size_t voice;
    };
    for (const Case& c : {Case{{false, false, false}, 0}, Case{{true, false, false}, 1},
                          Case{{true, true, false}, 2}, Case{{true, true, true}, 0}}) {
        log.busy = c.busy;
        Modules::PlayAudioClipFree(clip, false);
        ASSERT_FALSE(log.plays.empty());
        EXPECT_EQ(log.plays.back().voice, c.voice);
    }

    log.plays.clear();
    Modules::audioSource.clear();
    Modules::PlayAudioClipFree(clip, false);
    EXPECT_TRUE(log.plays.empty()) << "an empty pool plays nothing";
    Modules::audioSource.resize(1);
    Modules::PlayAudioClipFree(nullptr, false);
    EXPECT_TRUE(log.plays.empty()) << "a missing clip plays nothing";
}

TEST_F(ModulesTest, SoundEffectsOffPlayNothingAndKeepTheCoinPitch) {
    VoiceLog log;
    log.Connect();
    Modules::audioSource.resize(1);
    auto clip = FakeClip();
    Advance(1.0);
    Modules::volumeAction = 0;
    Modules::PlayAudioClipFree(clip, true);
    Modules::PlayAudioClipFree(clip, false);
    EXPECT_TRUE(log.plays.empty());
    EXPECT_FLOAT_EQ(Modules::pitchCoin, 0.95f);
    EXPECT_FLOAT_EQ(Modules::oldTime, 0.0f);
    EXPECT_FLOAT_EQ(Modules::oldTimePlayCoin, 0.0f);
}

TEST_F(ModulesTest, LoopedMusicPlaysAtTheMusicVolume) {
    GameObject* camera = world.CreateObject("Camera");
    float volume = -1;
    GameObject* target = nullptr;
    gameSeams.engine.playLoop = [&](GameObject& object, const std::shared_ptr<AudioClip>&, float v) {
        target = &object;
        volume = v;
    };
    Modules::volumeBackground = 0;
    Modules::PlayAudioClipLoop(FakeClip(), camera->transform());
    EXPECT_EQ(target, camera);
    EXPECT_EQ(volume, 0.0f);
}

// The same rule on the engine's own voices (silent backend, which still keeps time).
TEST_F(ModulesTest, EngineVoicesTakeSoundsInTurnAndCutTheFirstWhenAllSound) {
    AudioSystem::SetBackendChoice(AudioBackendChoice::null);
    ConnectEngineSeams(gameSeams);
    auto clip = AudioClip::FromPcm16("tick", std::vector<std::int16_t>(22050, 0), 22050);
    ASSERT_TRUE(clip);
    std::vector<AudioSource*> voices;
    for (int i = 0; i < 2; ++i) {
        auto* voice = world.CreateObject("Voice")->AddComponent<AudioSource>();
        voice->playOnAwake = false;
        voices.push_back(voice);
        Modules::audioSource.emplace_back(voice);
    }
    Modules::PlayAudioClipFree(clip, false);
    EXPECT_TRUE(voices[0]->isPlaying());
    EXPECT_FALSE(voices[1]->isPlaying());
    Modules::PlayAudioClipFree(clip, false);
    EXPECT_TRUE(voices[1]->isPlaying());
    Advance(0.5);
    Modules::PlayAudioClipFree(clip, true);  // both still sound: the first is cut off
    EXPECT_FLOAT_EQ(voices[0]->pitch, 0.75f);
    EXPECT_FLOAT_EQ(voices[1]->pitch, 1.0f);

    GameObject* camera = world.CreateObject("Camera");
    Modules::PlayAudioClipLoop(clip, camera->transform());
    auto* music = camera->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
}

// ---- Durations, steps, parsing ----

TEST_F(ModulesTest, ItemDurationsGrowThreeSecondsPerLevel) {
    Modules::levelUpgradeMagnet = 4;
    Modules::levelUpgradeSkis = 10;
    Modules::levelUpgradePower = 1;
    Modules::levelUpgradeRocket = 2;
    Modules::levelUpgradeXPoint = 3;
    Modules::levelUpgradeCable = 5;
    struct Case {
        TypeItems item;
        Vec2 range;
    };
    for (const Case& c : {Case{TypeItems::magnet, {17, 22}}, Case{TypeItems::hoverboard, {40, 42}},
                          Case{TypeItems::sneaker, {8, 13}}, Case{TypeItems::jetpack, {11, 16}},
                          Case{TypeItems::xpoint, {14, 19}}, Case{TypeItems::hoverbike, {20, 25}},
                          Case{TypeItems::trampoline, {40, 42}}, Case{TypeItems::coin, {40, 42}}}) {
        EXPECT_EQ(Modules::GetTimeItemUse(c.item), c.range) << static_cast<int>(c.item);
    }
}

TEST_F(ModulesTest, SecondsToPhysicsStepsUsesTheWorldsFixedStep) {
    EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 250);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(1), 50);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(0), 0);
    world.time().SetFixedDeltaTime(0.03f);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(1), 34);  // 33.3 rounds up
    Modules::world = nullptr;
    EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 250);
}

TEST_F(ModulesTest, IntParseFastTakesDigitsWithoutValidation) {
    EXPECT_EQ(Modules::IntParseFast(""), 0);
    EXPECT_EQ(Modules::IntParseFast("007"), 7);
    EXPECT_EQ(Modules::IntParseFast("2147483647"), 2147483647);
    EXPECT_EQ(Modules::IntParseFast("1a"), 10 + ('a' - '0'));
    EXPECT_EQ(Modules::IntParseFast("-5"), ('-' - '0') * 10 + 5);
    // Past the 32-bit range the value wraps (defined behaviour, no crash under the sanitizers).
    EXPECT_EQ(Modules::IntParseFast("4294967296"), 0);
    EXPECT_EQ(Modules::IntParseFast("99999999999999999999999"),
              Modules::IntParseFast("99999999999999999999999"));
}

// ---- Run lifecycle ----

TEST_F(ModulesTest, RebornKeepsTheRunWhileResetStartsOver) {
    GameObject* glass = world.CreateObject("CrackGlass");
    Modules::panelCrackGlass = glass;
    Modules::statusGame = StatusGame::over;
    Modules::scorePlayer = 1234;
    Modules::coinPlayer = 56;
    Modules::xPointPlayer = 3;
    Modules::speedGame = 1.2f;
    Modules::useRocket = Modules::useMagnet = true;
    Modules::runGameOverEffect = true;

    Modules::RebornGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::timeSaveMe, 1);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(Modules::scorePlayer, 1234);
    EXPECT_EQ(Modules::coinPlayer, 56);
    EXPECT_EQ(Modules::xPointPlayer, 3);
    EXPECT_FLOAT_EQ(Modules::speedGame, 1.2f);
    EXPECT_FALSE(Modules::useRocket || Modules::useMagnet || Modules::runGameOverEffect);
    EXPECT_FALSE(glass->activeSelf());
    Modules::RebornGame();
    EXPECT_EQ(Modules::timeSaveMe, 2);

    int missions = 0, challenges = 0, rivals = 0, items = 0;
    gameSeams.systems.resetMissions = [&] { ++missions; };
    gameSeams.systems.resetChallenge = [&] {
        EXPECT_EQ(missions, 1) << "missions first";
        ++challenges;
    };
    gameSeams.systems.loadListEnemyCallStart = [&](GameObject&) { ++rivals; };
    gameSeams.systems.resetAllItems = [&](GameObject&) { ++items; };
    Modules::listResources = world.CreateObject("Resources");
    Modules::poolOthers = world.CreateObject("PoolOthers");
    Modules::startViewOnline = true;

    Modules::ResetGame();
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::timeSaveMe, 0);
    EXPECT_EQ(Modules::scorePlayer, 0);
    EXPECT_EQ(Modules::coinPlayer, 0);
    EXPECT_EQ(Modules::xPointPlayer, 1);
    EXPECT_FLOAT_EQ(Modules::speedGame, 0.78f);
    EXPECT_EQ(Modules::distanceEnemy, 1);
    EXPECT_FALSE(Modules::startViewOnline);
    EXPECT_EQ(missions, 1);
    EXPECT_EQ(challenges, 1);
    EXPECT_EQ(rivals, 1);
    EXPECT_EQ(items, 1);
}

TEST_F(ModulesTest, ResetGameClearsPanelsAndPreparesTheTutorial) {
    GameObject* buttons = world.CreateObject("ButtonBuy");
    GameObject* panels = world.CreateObject("MesItems");
    world.CreateObject("a", buttons->transform());
    world.CreateObject("b", buttons->transform());
    world.CreateObject("c", panels->transform());
    GameObject* guide = world.CreateObject("GameGuide");
    GameObject* text = world.CreateObject("TextGuide", guide->transform());
    text->AddComponent<ui::Text>();
    GameObject* arrow = world.CreateObject("ArrowGuide", guide->transform());
    arrow->transform()->SetEulerAngles({0, 0, 90});
    GameObject* icon = world.CreateObject("IconItemBuy", guide->transform());
    icon->AddComponent<ui::Image>();
    icon->SetActive(false);
    GameObject* xpoint = world.CreateObject("XPoint");
    Modules::textXPointPlay = xpoint->AddComponent<ui::Text>();
    Modules::containButtonBuy = buttons;
    Modules::containMesItems = panels;
    Modules::panelGameGuide = guide;
    GameObject* bonus = world.CreateObject("Bonus");
    Modules::panelBonus = bonus;

    Modules::ResetGame();
    EXPECT_EQ(buttons->transform()->childCount(), 0);
    EXPECT_EQ(panels->transform()->childCount(), 0);
    EXPECT_FALSE(bonus->activeSelf());
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FALSE(icon->GetComponent<ui::Image>()->enabled());
    EXPECT_EQ(text->GetComponent<ui::Text>()->text(), "Swipe left");
    EXPECT_EQ(arrow->transform()->rotation(), Quat::Identity());
    EXPECT_EQ(Modules::textXPointPlay->text(), "x1");
}

TEST_F(ModulesTest, HeadStartLockFollowsAllowHoverbike) {
    GameObject* buttons = world.CreateObject("ButtonBuy");
    Modules::containButtonBuy = buttons;
    auto makeButton = [&](const char* code) {
        GameObject* button = world.CreateObject(code, buttons->transform());
        GameObject* lock = world.CreateObject("IconLock", button->transform());
        lock->AddComponent<ui::Image>()->SetEnabled(false);
        world.CreateObject("Chain", lock->transform())->SetActive(false);
        return lock;
    };
    GameObject* headLock = makeButton("headStart");
    GameObject* boosterLock = makeButton("scoreBooster");
    gameSeams.systems.consumableCodeItem = [](const GameObject& button) { return button.name(); };

    Modules::SetAllowHoverbike(true);  // already allowed: nothing changes
    EXPECT_FALSE(headLock->GetComponent<ui::Image>()->enabled());

    Modules::SetAllowHoverbike(false);
    EXPECT_FALSE(Modules::allowUseHoverbike);
    EXPECT_TRUE(headLock->GetComponent<ui::Image>()->enabled());
    EXPECT_TRUE(headLock->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(boosterLock->GetComponent<ui::Image>()->enabled()) << "only the head-start button locks";

    Modules::SetAllowHoverbike(true);
    EXPECT_FALSE(headLock->GetComponent<ui::Image>()->enabled());
    EXPECT_FALSE(headLock->transform()->GetChild(0)->gameObject()->activeSelf());
}

// ---- Timer panels ----

TEST_F(ModulesTest, PanelSlotRule) {
    struct Case {
        std::vector<int> taken;
        bool leftBusy;
        int slot;
    };
    for (const Case& c :
         {Case{{}, false, 0}, Case{{}, true, 1}, Case{{0}, false, 1}, Case{{0, 1}, false, 2},
          Case{{1, 0, 2}, false, 3}, Case{{1}, true, 3}, Case{{1, 3}, true, 5}, Case{{3}, true, 1},
          Case{{0, 2}, false, 1}, Case{{1, 2}, false, 0}, Case{{0, 1, 3}, true, 5}}) {
        EXPECT_EQ(Modules::ChoosePanelSlot(c.taken, c.leftBusy), c.slot) << ::testing::PrintToString(c.taken);
    }
}

// The runner's timer panel, as far as these tests need it.
struct FakeTimerPanel : Component {
    int numberSlot = 0;
    TypeItems codeItemNow = TypeItems::coin;
    Vec2 timeUseItem;
    int restarts = 0;
};

class TimerPanelTest : public ModulesTest {
  protected:
    void SetUp() override {
        ModulesTest::SetUp();
        auto build = [](GameObject& root) {
            World& w = root.world();
            w.CreateObject("Icon", root.transform())->AddComponent<ui::Image>();
            w.CreateObject("RunTime", root.transform())->AddComponent<ui::Image>()->SetFillAmount(0.2f);
            w.CreateObject("Number", root.transform())->AddComponent<ui::Text>()->SetText("?");
        };
        world.RegisterPrefab("PanelLeft", build);
        world.RegisterPrefab("PanelRight", build);
        Modules::panelShowEatItemsLeft = "PanelLeft";
        Modules::panelShowEatItemsRight = "PanelRight";
        container = world.CreateObject("MesItems");
        Modules::containMesItems = container;
        auto& s = gameSeams.systems;
        s.describeItemPanel = [](const GameObject& panel, ItemTimerPanelInfo& info) {
            auto* p = panel.GetComponent<FakeTimerPanel>();
            if (!p) return false;
            info = {p->numberSlot, p->codeItemNow};
            return true;
        };
        s.attachItemPanel = [](GameObject& panel, int slot, TypeItems code, Vec2 time) {
            auto* p = panel.AddComponent<FakeTimerPanel>();
            p->numberSlot = slot;
            p->codeItemNow = code;
            p->timeUseItem = time;
        };
        s.resetItemPanelTime = [](GameObject& panel, Vec2 time) {
            auto* p = panel.GetComponent<FakeTimerPanel>();
            p->timeUseItem = time;
            ++p->restarts;
        };
        gameSeams.engine.setAnimatorTrigger = [this](GameObject& o, std::string_view t) {
            triggers.push_back("set " + std::string(t) + " " + o.name());
        };
        gameSeams.engine.resetAnimatorTrigger = [this](GameObject& o, std::string_view t) {
            triggers.push_back("reset " + std::string(t) + " " + o.name());
        };
    }
    FakeTimerPanel* Panel(int i) {
        return container->transform()->GetChild(i)->gameObject()->GetComponent<FakeTimerPanel>();
    }

    GameObject* container = nullptr;
    std::vector<std::string> triggers;
};

TEST_F(TimerPanelTest, WithAHeadStartOwnedPanelsTakeTheRightColumn) {
    Modules::totalHeadStart = 1;
    Modules::SetPanelShowItem(TypeItems::magnet, "IconMagnet");
    Modules::SetPanelShowItem(TypeItems::sneaker, "IconShoe");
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
    Modules::totalSkis = 4;
    Modules::SetPanelShowItem(TypeItems::magnet, "m");
    Modules::SetPanelShowItem(TypeItems::hoverboard, "h");
    Modules::SetPanelShowItem(TypeItems::jetpack, "j");
    ASSERT_EQ(container->transform()->childCount(), 3);
    EXPECT_EQ(Panel(0)->numberSlot, 0);
    EXPECT_EQ(Panel(1)->numberSlot, 1);
    EXPECT_EQ(Panel(2)->numberSlot, 2);
    EXPECT_EQ(Panel(0)->transform()->localPosition(), Vec3(-490, 0, 0));
    EXPECT_EQ(Panel(1)->transform()->localPosition(), Vec3(250, 0, 0));
    EXPECT_EQ(Panel(2)->transform()->localPosition(), Vec3(-490, 60, 0));
    EXPECT_EQ(Panel(1)->transform()->Find("Number")->gameObject()->GetComponent<ui::Text>()->text(), "3");

    triggers.clear();
    Modules::levelUpgradeMagnet = 2;
    Modules::SetPanelShowItem(TypeItems::magnet, "m");
    EXPECT_EQ(container->transform()->childCount(), 3) << "a running power-up restarts its panel";
    EXPECT_EQ(Panel(0)->restarts, 1);
    EXPECT_EQ(Panel(0)->timeUseItem, Vec2(11, 16));
    EXPECT_EQ(triggers, (std::vector<std::string>{"reset TriOpen PanelLeft", "reset TriClose PanelLeft",
                                                  "set TriOpen PanelLeft"}));
}

// ---- Hierarchy helpers ----

TEST_F(ModulesTest, ChildSearchIsDepthFirstPreOrderBelowTheObject) {
    GameObject* root = world.CreateObject("Bone");
    GameObject* a = world.CreateObject("A", root->transform());
    GameObject* deep = world.CreateObject("Bone", a->transform());
    GameObject* b = world.CreateObject("B", root->transform());
    world.CreateObject("Bone", b->transform());
    EXPECT_EQ(Modules::GetChildObject(root, "Bone"), deep)
        << "not the object itself; the first subtree first";
    EXPECT_EQ(Modules::GetChildObject(root, "B"), b);
    EXPECT_EQ(Modules::GetChildObject(root, "Missing"), nullptr);
    EXPECT_EQ(Modules::GetChildObject(nullptr, "B"), nullptr);
}

TEST_F(ModulesTest, SetLayerReachesDescendantsOnlyWhenAsked) {
    Layers::Define(9, "TPW-Hero");
    GameObject* root = world.CreateObject("Hero");
    GameObject* child = world.CreateObject("Body", root->transform());
    GameObject* grandchild = world.CreateObject("Hand", child->transform());
    Modules::SetLayer(root, "TPW-Hero", false);
    EXPECT_EQ(root->layer(), 9);
    EXPECT_EQ(child->layer(), 0);
    Modules::SetLayer(root, "TPW-Hero", true);
    EXPECT_EQ(grandchild->layer(), 9);
    Modules::SetLayer(root, "No Such Layer", true);
    EXPECT_EQ(grandchild->layer(), 9) << "an unknown layer name changes nothing";
}

TEST_F(ModulesTest, SetAllRendererSkipsStoppedSubtrees) {
    GameObject* root = world.CreateObject("Hero");
    GameObject* body = world.CreateObject("Body", root->transform());
    GameObject* skis = world.CreateObject("Skis", root->transform());
    world.CreateObject("Board", skis->transform());
    world.CreateObject("Hand", body->transform());
    std::vector<std::string> touched;
    gameSeams.engine.setRendererEnabled = [&](GameObject& o, bool on) {
        EXPECT_FALSE(on);
        touched.push_back(o.name());
    };
    Modules::SetAllRenderer(root->transform(), {"Skis"}, false);
    EXPECT_EQ(touched, (std::vector<std::string>{"Hero", "Body", "Hand"}));
}

TEST_F(ModulesTest, PointPopupShowsThePointsAndGoesAway) {
    world.RegisterPrefab("AddPoint", [](GameObject& root) {
        root.world().CreateObject("TextXPoint", root.transform())->AddComponent<ui::Text>();
    });
    Modules::panelEffectAddPoint = "AddPoint";
    GameObject* parent = world.CreateObject("EffectAddPoint");
    parent->transform()->SetPosition({100, 0, 0});
    Modules::ShowPanelEffectAddPoint(25, {1, 2, 3}, parent, 0.5f);
    ASSERT_EQ(parent->transform()->childCount(), 1);
    Transform* popup = parent->transform()->GetChild(0);
    EXPECT_EQ(popup->localPosition(), Vec3(1, 2, 3)) << "local placement kept";
    EXPECT_EQ(popup->Find("TextXPoint")->gameObject()->GetComponent<ui::Text>()->text(), "+25");
    Advance(0.6);
    EXPECT_EQ(parent->transform()->childCount(), 0);
}

// ---- Saved date-times ----

TEST_F(ModulesTest, DateTimesRoundTripAndImpossibleDatesReadAsNow) {
    ScopedFakeDevice fake;
    KeyValueStore store;
    ASSERT_TRUE(store.OpenInMemory().Ok());
    SaveLoadData::store = &store;

    fake.device.now = {2025, 2, 28, 23, 59, 30};
    Modules::SaveNewDateTime("GetSkis");
    EXPECT_EQ(store.GetInt("GetSkisMonth"), 2);
    fake.device.now = {2025, 3, 1, 0, 0, 10};
    LocalDateTime saved = Modules::LoadOldDateTime("GetSkis");
    EXPECT_EQ(saved, (LocalDateTime{2025, 2, 28, 23, 59, 30}));
    EXPECT_EQ(fake.device.now.SecondsSince(saved), 40);

    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), fake.device.now) << "missing parts read as now";
    store.SetInt("GetSkisMonth", 13);
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), fake.device.now);
    SaveLoadData::store = nullptr;
}

TEST_F(ModulesTest, RestoreInitialValuesPutsEveryGroupBack) {
    Modules::totalCoin = 99;
    Modules::listHeroUnlock.push_back("004");
    Modules::volumeAction = 0;
    Modules::statusGame = StatusGame::play;
    Modules::maxSpeedGame = 3;
    Modules::mainCharacter = world.CreateObject("Hero");
    Modules::fbHighScore.push_back(5);
    SaveLoadData::khoaBiMat = "abcde";
    Modules::RestoreInitialValues();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::volumeAction, 1);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_FLOAT_EQ(Modules::maxSpeedGame, 1.5f);
    EXPECT_FALSE(Modules::mainCharacter);
    EXPECT_TRUE(Modules::fbHighScore.empty());
    EXPECT_EQ(SaveLoadData::khoaBiMat, SaveLoadData::kBuiltInKey);
    EXPECT_EQ(&Modules::totalCoin, &Modules::values.totalCoin);
}

}  // namespace
}  // namespace qr
