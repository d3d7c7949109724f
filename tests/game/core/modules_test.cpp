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
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/platform/device_info_fake.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/scene_components.h"
#include "tests/support/fake_services.h"

namespace qr {

namespace {

// A short silent clip; the fake voices only pass it on.
AudioClipHandle FakeClip() {
    // 64 samples at 22050 Hz last about 3 ms, so this suits tests that only need a valid handle; a
    // test that needs a voice to stay busy takes its clips from Voices::NewClip.
    return AudioClip::FromPcm16("tick", std::vector<std::int16_t>(64, 0), 22050);
}

// Modules keeps its state in statics, so values set by one test would still be there in the next.
// The fixture therefore resets them both before and after each test, and lends Modules a world
// that lives exactly as long as the test.
class ModulesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Modules::RestoreInitialValues();
        // Set after the reset, so the test body finds this world in place whatever the reset
        // writes.
        Modules::world = &world;
    }
    void TearDown() override {
        // The world is a member of the fixture and is destroyed after TearDown, so the static
        // pointer has to be dropped here or it would dangle.
        Modules::world = nullptr;
        Modules::RestoreInitialValues();
    }
    // Advances game time by `seconds` in frames the world accepts.
    void Advance(double seconds) {
        // Splits the time into frames of at most 0.05 s: 0.3 s becomes six steps. The frame is
        // rounded to float before it is subtracted, so the remainder rarely ends at exactly zero;
        // the 1e-9 limit keeps that rounding error from adding one more tiny frame.
        while (seconds > 1e-9) {
            float frame = static_cast<float>(std::min(seconds, 0.05));
            world.Step(frame);
            seconds -= frame;
        }
    }

    World world;
    // Must stay declared after the world it is built from: members are constructed in declaration
    // order and destroyed in reverse.
    fakes::FakeServices services{world};
};

// The floating items' reset, counted.
struct CountingItems : IFloatingItems {
    // Total since the component was created, so a test can tell one reset from two.
    int resets = 0;
    void ResetAllItems() override { ++resets; }
};

// ---- Sounds ----

// The sound-effect voices on the engine's silent backend, which still keeps time. Every play gets a clip of
// its own, long enough to sound through the test, so the voice a clip sits on tells which voice took it.
struct Voices {
    std::vector<AudioSource*> voices;
    std::vector<AudioClipHandle> clips;

    // Registers each voice in the local list and in the scene's pool in the same order, so with an
    // empty pool at the start an index from VoiceOf is also the index in
    // Modules::scene.audioSource. Turning playOnAwake off leaves every voice free until a test
    // plays something.
    Voices(World& world, int count) {
        AudioSystem::SetBackendChoice(AudioBackendChoice::null);
        for (int i = 0; i < count; ++i) {
            auto* voice = world.CreateObject("Voice")->AddComponent<AudioSource>();
            voice->playOnAwake = false;
            voices.push_back(voice);
            Modules::scene.audioSource.emplace_back(voice);
        }
    }
    AudioClipHandle NewClip() {
        // 22050 * 30 samples at 22050 Hz give 30 s of silence. The longest test here advances the
        // clock by about 4 s, so a clip never ends by itself and a voice is only freed by an
        // explicit Stop.
        clips.push_back(AudioClip::FromPcm16("tick", std::vector<std::int16_t>(22050 * 30, 0), 22050));
        return clips.back();
    }
    // The voice holding `clip` (-1: none took it).
    int VoiceOf(const AudioClipHandle& clip) const {
        // Looks at the clip a voice holds, not at whether it is playing, so a voice that took the
        // clip and was stopped since is still found.
        for (std::size_t i = 0; i < voices.size(); ++i)
            if (voices[i]->clip == clip) return static_cast<int>(i);
        return -1;
    }
    // Plays a new clip; the pitch it got, or -1 when no voice took it.
    float Play(bool coin) {
        // A fresh clip for each play makes the -1 reliable: a clip left on a voice by an earlier
        // play cannot be mistaken for this one.
        AudioClipHandle clip = NewClip();
        Modules::PlayAudioClipFree(clip, coin);
        const int voice = VoiceOf(clip);
        return voice < 0 ? -1.0f : voices[static_cast<std::size_t>(voice)]->pitch;
    }
    void StopAll() {
        for (AudioSource* voice : voices)
            voice->Stop();
    }
};

// Follows one series of coins through its three rules: coins too close together are dropped, each
// one that plays is 0.04 higher up to 0.95, and a long enough gap returns to 0.75.
TEST_F(ModulesTest, CoinSoundsRateLimitRiseInPitchAndRestartAfterAPause) {
    Voices voices(world, 2);
    // The stored coin times start at 0, so a second on the clock makes the first coin come after a
    // long gap and open a new series at 0.75.
    Advance(1.0);

    // 0.05 s apart: only every other one plays.
    std::vector<float> pitches;
    // Plays at about 1.00, 1.05, 1.10 and 1.15 s. The second and fourth are dropped, and a dropped
    // coin does not raise the pitch: the third gets 0.75 + 0.04 = 0.79, not 0.83.
    for (int i = 0; i < 4; ++i) {
        voices.StopAll();
        pitches.push_back(voices.Play(true));
        Advance(0.05);
    }
    EXPECT_FLOAT_EQ(pitches[0], 0.75f);
    EXPECT_FLOAT_EQ(pitches[1], -1.0f);
    EXPECT_FLOAT_EQ(pitches[2], 0.79f);
    EXPECT_FLOAT_EQ(pitches[3], -1.0f);

    // 0.3 s apart: +0.04 each, held at 0.95.
    const float expected[] = {0.83f, 0.87f, 0.91f, 0.95f, 0.95f, 0.95f, 0.95f};
    // The first of these comes at about 1.50 s, 0.4 s after the last coin that sounded at 1.10 s,
    // so the series goes on from 0.79 to 0.83. The fourth reaches 0.95 and the rest stay there.
    // The comparison allows a small error because the steps are added up in floating point.
    for (int i = 0; i < 7; ++i) {
        Advance(0.3);
        voices.StopAll();
        EXPECT_NEAR(voices.Play(true), expected[i], 1e-5f) << i;
    }

    // A 0.5 s pause starts over.
    Advance(0.5);
    voices.StopAll();
    EXPECT_FLOAT_EQ(voices.Play(true), 0.75f);

    // Other sounds play at pitch 1 and leave the coin state alone.
    voices.StopAll();
    EXPECT_FLOAT_EQ(voices.Play(false), 1.0f);
    // Still the pitch of the last coin, although the sound played in between went out at 1.
    EXPECT_FLOAT_EQ(Modules::run.pitchCoin, 0.75f);
}

TEST_F(ModulesTest, VoiceIsTheFirstFreeOneOrTheFirstWhenAllAreBusy) {
    Voices voices(world, 3);
    struct Case {
        std::vector<bool> busy;
        int voice;
    };
    // The expected index is the lowest free voice. With all three busy the answer is 0 again: the
    // new sound cuts off the first voice instead of being dropped.
    for (const Case& c : {Case{{false, false, false}, 0}, Case{{true, false, false}, 1},
                          Case{{true, true, false}, 2}, Case{{true, true, true}, 0}}) {
        for (std::size_t i = 0; i < c.busy.size(); ++i) {
            // Voices carry over from one case to the next, so each is stopped first and only then
            // made busy with a clip of its own, which cannot match the clip under test.
            voices.voices[i]->Stop();
            if (c.busy[i]) {
                voices.voices[i]->clip = voices.NewClip();
                voices.voices[i]->Play();
            }
        }
        AudioClipHandle clip = voices.NewClip();
        Modules::PlayAudioClipFree(clip, false);
        EXPECT_EQ(voices.VoiceOf(clip), c.voice);
    }

    Modules::scene.audioSource.clear();
    AudioClipHandle unplayed = voices.NewClip();
    Modules::PlayAudioClipFree(unplayed, false);
    EXPECT_EQ(voices.VoiceOf(unplayed), -1) << "an empty pool plays nothing";
    // Clearing the pool only emptied the scene's list; the voice still exists in the world and can
    // be registered again. With a free voice available, the next check can fail only because of
    // the null clip.
    Modules::scene.audioSource.emplace_back(voices.voices[0]);
    voices.StopAll();
    Modules::PlayAudioClipFree(nullptr, false);
    EXPECT_FALSE(voices.voices[0]->isPlaying()) << "a missing clip plays nothing";
}

TEST_F(ModulesTest, SoundEffectsOffPlayNothingAndKeepTheCoinPitch) {
    Voices voices(world, 1);
    // With the clock at 1 s, a coin time written by mistake would read 1 and show up below; at
    // time 0 it would look the same as the untouched value.
    Advance(1.0);
    Modules::settings.volumeAction = 0;
    EXPECT_FLOAT_EQ(voices.Play(true), -1.0f);
    EXPECT_FLOAT_EQ(voices.Play(false), -1.0f);
    // 0.95 is the value from the reset. Had the muted coin been counted as the start of a series,
    // this would be 0.75.
    EXPECT_FLOAT_EQ(Modules::run.pitchCoin, 0.95f);
    EXPECT_FLOAT_EQ(Modules::run.oldTime, 0.0f);
    EXPECT_FLOAT_EQ(Modules::run.oldTimePlayCoin, 0.0f);
}

TEST_F(ModulesTest, LoopedMusicLoopsOnTheObjectAtTheMusicVolume) {
    AudioSystem::SetBackendChoice(AudioBackendChoice::null);
    GameObject* camera = world.CreateObject("Camera");
    Modules::settings.volumeBackground = 0;
    // The camera has no AudioSource yet, so the call has to add one. Volume 0 does not prevent the
    // start: the music runs silently and is already playing when the volume goes up.
    Modules::PlayAudioClipLoop(FakeClip(), camera->transform());
    auto* music = camera->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->loop);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->volume, 0.0f);
    // A second call reuses the object's player.
    Modules::settings.volumeBackground = 1;
    Modules::PlayAudioClipLoop(FakeClip(), camera->transform());
    // Counts the components because the old pointer alone would not reveal a second player added
    // beside it.
    std::vector<AudioSource*> players;
    camera->GetComponents(players);
    EXPECT_EQ(players.size(), 1u);
    EXPECT_EQ(music->volume, 1.0f);
}

// ---- Durations, steps, parsing ----

TEST_F(ModulesTest, ItemDurationsGrowThreeSecondsPerLevel) {
    // Each level is different, so an item that read another item's upgrade would get a wrong
    // range.
    Modules::profile.levelUpgradeMagnet = 4;
    Modules::profile.levelUpgradeSkis = 10;
    Modules::profile.levelUpgradePower = 1;
    Modules::profile.levelUpgradeRocket = 2;
    Modules::profile.levelUpgradeXPoint = 3;
    Modules::profile.levelUpgradeCable = 5;
    struct Case {
        TypeItems item;
        Vec2 range;
    };
    // The upgradable items last from 5 + 3 * level seconds to 5 seconds more: magnet at level 4
    // gives 17 to 22. The hoverboard stays at 40 to 42 in spite of its level 10, and trampoline
    // and coin get that same range.
    for (const Case& c : {Case{TypeItems::magnet, {17, 22}}, Case{TypeItems::hoverboard, {40, 42}},
                          Case{TypeItems::sneaker, {8, 13}}, Case{TypeItems::jetpack, {11, 16}},
                          Case{TypeItems::xpoint, {14, 19}}, Case{TypeItems::hoverbike, {20, 25}},
                          Case{TypeItems::trampoline, {40, 42}}, Case{TypeItems::coin, {40, 42}}}) {
        EXPECT_EQ(Modules::GetTimeItemUse(c.item), c.range) << static_cast<int>(c.item);
    }
}

TEST_F(ModulesTest, SecondsToPhysicsStepsUsesTheWorldsFixedStep) {
    // 5 s make 250 steps, so the world's default fixed step is 0.02 s.
    EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 250);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(1), 50);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(0), 0);
    world.time().SetFixedDeltaTime(0.03f);
    EXPECT_EQ(Modules::SecondsToTimePerFrame(1), 34);  // 33.3 rounds up
    Modules::world = nullptr;
    // Without a world the step is 0.02 s again, not the 0.03 s set just before, which would give
    // 167.
    EXPECT_EQ(Modules::SecondsToTimePerFrame(5), 250);
}

TEST_F(ModulesTest, IntParseFastTakesDigitsWithoutValidation) {
    EXPECT_EQ(Modules::IntParseFast(""), 0);
    EXPECT_EQ(Modules::IntParseFast("007"), 7);
    EXPECT_EQ(Modules::IntParseFast("2147483647"), 2147483647);
    // Every character is taken as its code minus '0' and added to ten times the value so far. 'a'
    // counts as 49, so "1a" gives 59; '-' counts as -3, so "-5" gives -30 + 5 = -25 and not -5.
    EXPECT_EQ(Modules::IntParseFast("1a"), 10 + ('a' - '0'));
    EXPECT_EQ(Modules::IntParseFast("-5"), ('-' - '0') * 10 + 5);
    // Past the 32-bit range the value wraps (defined behaviour, no crash under the sanitizers).
    EXPECT_EQ(Modules::IntParseFast("4294967296"), 0);
    // Compared only with itself: the check is that a digit string far too long for the type still
    // returns, and returns the same value each time, not which value that is.
    EXPECT_EQ(Modules::IntParseFast("99999999999999999999999"),
              Modules::IntParseFast("99999999999999999999999"));
}

// ---- Run lifecycle ----

TEST_F(ModulesTest, RebornKeepsTheRunWhileResetStartsOver) {
    // The object starts active, so finding it inactive later shows that the revival hid it.
    GameObject* glass = world.CreateObject("CrackGlass");
    Modules::scene.panelCrackGlass = glass;
    Modules::run.statusGame = StatusGame::over;
    Modules::run.scorePlayer = 1234;
    Modules::run.coinPlayer = 56;
    Modules::run.xPointPlayer = 3;
    Modules::run.speedGame = 1.2f;
    Modules::run.useRocket = Modules::run.useMagnet = true;
    Modules::run.runGameOverEffect = true;

    Modules::RebornGame();
    EXPECT_EQ(Modules::run.statusGame, StatusGame::play);
    // Counts the revivals of this run: the second call below makes it 2, and only the full reset
    // brings it back to 0.
    EXPECT_EQ(Modules::run.timeSaveMe, 1);
    EXPECT_EQ(Modules::run.distanceEnemy, 2);
    EXPECT_EQ(Modules::run.scorePlayer, 1234);
    EXPECT_EQ(Modules::run.coinPlayer, 56);
    EXPECT_EQ(Modules::run.xPointPlayer, 3);
    EXPECT_FLOAT_EQ(Modules::run.speedGame, 1.2f);
    EXPECT_FALSE(Modules::run.useRocket || Modules::run.useMagnet || Modules::run.runGameOverEffect);
    EXPECT_FALSE(glass->activeSelf());
    Modules::RebornGame();
    EXPECT_EQ(Modules::run.timeSaveMe, 2);

    // The pool and its item counter join the scene only after both revivals, so the single reset
    // counted at the end belongs to ResetGame.
    Modules::scene.listResources = world.CreateObject("Resources");
    GameObject* others = world.CreateObject("PoolOthers");
    auto* items = others->AddComponent<CountingItems>();
    Modules::scene.poolOthers = others;
    Modules::run.startViewOnline = true;

    Modules::ResetGame();
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::run.timeSaveMe, 0);
    EXPECT_EQ(Modules::run.scorePlayer, 0);
    EXPECT_EQ(Modules::run.coinPlayer, 0);
    // The score multiplier goes back to 1, not 0 like the counters around it.
    EXPECT_EQ(Modules::run.xPointPlayer, 1);
    EXPECT_FLOAT_EQ(Modules::run.speedGame, 0.78f);
    EXPECT_EQ(Modules::run.distanceEnemy, 1);
    EXPECT_FALSE(Modules::run.startViewOnline);
    // The fakes have been recording since the start of the test, so exactly one entry of each kind
    // also shows that the two revivals reset no missions and started no rivals.
    EXPECT_EQ(services.missions.resets, "MC") << "missions first, then the challenge";
    EXPECT_EQ(services.rivals.starts, 1);
    EXPECT_EQ(items->resets, 1);
}

TEST_F(ModulesTest, ResetGameClearsPanelsAndPreparesTheTutorial) {
    GameObject* buttons = world.CreateObject("ButtonBuy");
    GameObject* panels = world.CreateObject("MesItems");
    world.CreateObject("a", buttons->transform());
    world.CreateObject("b", buttons->transform());
    GameObject* timer = world.CreateObject("c", panels->transform());
    GameObject* guide = world.CreateObject("GameGuide");
    GameObject* text = world.CreateObject("TextGuide", guide->transform());
    text->AddComponent<ui::Text>();
    GameObject* arrow = world.CreateObject("ArrowGuide", guide->transform());
    // The arrow is turned and the icon below is switched off beforehand, so the reset has
    // something visible to undo in both.
    arrow->transform()->SetEulerAngles({0, 0, 90});
    GameObject* icon = world.CreateObject("IconItemBuy", guide->transform());
    icon->AddComponent<ui::Image>();
    icon->SetActive(false);
    GameObject* xpoint = world.CreateObject("XPoint");
    Modules::scene.textXPointPlay = xpoint->AddComponent<ui::Text>();
    Modules::scene.containButtonBuy = buttons;
    Modules::scene.containMesItems = panels;
    Modules::scene.panelGameGuide = guide;
    GameObject* bonus = world.CreateObject("Bonus");
    Modules::scene.panelBonus = bonus;

    Modules::ResetGame();
    // Read without stepping the world in between, so the buttons must already be gone from their
    // parent when ResetGame returns.
    EXPECT_EQ(buttons->transform()->childCount(), 0);
    EXPECT_FALSE(timer->activeSelf()) << "a timer panel is hidden, kept for the next run's power-ups";
    EXPECT_FALSE(bonus->activeSelf());
    // Object and image are switched separately: the icon object becomes active while its Image
    // stays disabled, so nothing is drawn yet.
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_FALSE(icon->GetComponent<ui::Image>()->enabled());
    EXPECT_EQ(text->GetComponent<ui::Text>()->text(), "Swipe left");
    EXPECT_EQ(arrow->transform()->rotation(), Quat::Identity());
    EXPECT_EQ(Modules::scene.textXPointPlay->text(), "x1");
}

TEST_F(ModulesTest, HeadStartLockFollowsAllowHoverbike) {
    GameObject* buttons = world.CreateObject("ButtonBuy");
    Modules::scene.containButtonBuy = buttons;
    // Builds a button with its lock hidden. The lock has two parts that must change together: the
    // Image on IconLock, switched by its enabled flag, and the Chain child, switched by its active
    // flag.
    auto makeButton = [&](const char* code) {
        GameObject* button = world.CreateObject(code, buttons->transform());
        button->AddComponent<ButtonItemBuyBase>()->codeItem = code;
        GameObject* lock = world.CreateObject("IconLock", button->transform());
        lock->AddComponent<ui::Image>()->SetEnabled(false);
        world.CreateObject("Chain", lock->transform())->SetActive(false);
        return lock;
    };
    GameObject* headLock = makeButton("headStart");
    GameObject* boosterLock = makeButton("scoreBooster");

    // Already allowed: nothing is touched, not even a lock shown by someone else meanwhile.
    ASSERT_TRUE(Modules::run.allowUseHoverbike);
    // Shows the lock by hand while the flag is already true. If the call did its work without
    // comparing the old and new value, it would hide the lock again.
    headLock->GetComponent<ui::Image>()->SetEnabled(true);
    Modules::SetAllowHoverbike(true);
    EXPECT_TRUE(headLock->GetComponent<ui::Image>()->enabled());
    headLock->GetComponent<ui::Image>()->SetEnabled(false);

    Modules::SetAllowHoverbike(false);
    EXPECT_FALSE(Modules::run.allowUseHoverbike);
    EXPECT_TRUE(headLock->GetComponent<ui::Image>()->enabled());
    EXPECT_TRUE(headLock->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(boosterLock->GetComponent<ui::Image>()->enabled()) << "only the head-start button locks";

    Modules::SetAllowHoverbike(true);
    EXPECT_FALSE(headLock->GetComponent<ui::Image>()->enabled());
    EXPECT_FALSE(headLock->transform()->GetChild(0)->gameObject()->activeSelf());
}

// ---- Hierarchy helpers ----

TEST_F(ModulesTest, ChildSearchIsDepthFirstPreOrderBelowTheObject) {
    // The root carries the searched name too, and so do two descendants. The walk goes A, the Bone
    // under A, B, the Bone under B, so the one under A is met first.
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
    // The layer from the previous call must survive; falling back to layer 0 for an unknown name
    // would show here.
    Modules::SetLayer(root, "No Such Layer", true);
    EXPECT_EQ(grandchild->layer(), 9) << "an unknown layer name changes nothing";
}

TEST_F(ModulesTest, SetAllRendererSkipsStoppedSubtrees) {
    GameObject* root = world.CreateObject("Hero");
    GameObject* body = world.CreateObject("Body", root->transform());
    GameObject* skis = world.CreateObject("Skis", root->transform());
    GameObject* board = world.CreateObject("Board", skis->transform());
    GameObject* hand = world.CreateObject("Hand", body->transform());
    for (GameObject* o : {root, body, skis, board, hand})
        o->AddComponent<MeshRenderer>();
    // Skis stops the walk, so neither it nor anything below it is touched. Board is not in the
    // list and keeps its renderer only because its parent is.
    Modules::SetAllRenderer(root->transform(), {"Skis"}, false);
    for (GameObject* o : {root, body, hand})
        EXPECT_FALSE(o->GetComponent<MeshRenderer>()->enabled()) << o->name();
    for (GameObject* o : {skis, board})
        EXPECT_TRUE(o->GetComponent<MeshRenderer>()->enabled()) << o->name();
}

TEST_F(ModulesTest, PointPopupShowsThePointsAndGoesAway) {
    // The builder adds the text child by the name under which the popup code is expected to find
    // it; the scene refers to the prefab by its registered name.
    world.RegisterPrefab("AddPoint", [](GameObject& root) {
        root.world().CreateObject("TextXPoint", root.transform())->AddComponent<ui::Text>();
    });
    Modules::scene.panelEffectAddPoint = "AddPoint";
    GameObject* parent = world.CreateObject("EffectAddPoint");
    // Moves the parent away from the origin so that local and world placement differ: a popup put
    // at world x = 1 would have local x = -99.
    parent->transform()->SetPosition({100, 0, 0});
    Modules::ShowPanelEffectAddPoint(25, {1, 2, 3}, parent, 0.5f);
    ASSERT_EQ(parent->transform()->childCount(), 1);
    Transform* popup = parent->transform()->GetChild(0);
    EXPECT_EQ(popup->localPosition(), Vec3(1, 2, 3)) << "local placement kept";
    EXPECT_EQ(popup->Find("TextXPoint")->gameObject()->GetComponent<ui::Text>()->text(), "+25");
    Advance(0.6);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "its time is up";

    // The next popup there takes the hidden one again, with its own points and time.
    Modules::ShowPanelEffectAddPoint(7, {4, 5, 6}, parent, 0.5f);
    // Still one child, so the hidden popup was reused and the pointer taken earlier remains valid
    // for the checks below.
    ASSERT_EQ(parent->transform()->childCount(), 1);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->localPosition(), Vec3(4, 5, 6));
    EXPECT_EQ(popup->Find("TextXPoint")->gameObject()->GetComponent<ui::Text>()->text(), "+7");
    // The reused popup must get a fresh 0.5 s; it was shown just above and has to vanish again.
    Advance(0.6);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

// ---- Saved date-times ----

TEST_F(ModulesTest, DateTimesRoundTripAndImpossibleDatesReadAsNow) {
    ScopedFakeDevice fake;
    KeyValueStore store;
    ASSERT_TRUE(store.OpenInMemory().Ok());
    SaveLoadData::store = &store;

    // Half a minute before midnight on the last day of February, so the difference crosses a
    // minute, hour, day and month at once: 30 s to midnight plus 10 s after it make the 40 s
    // expected below.
    fake.device.now = {2025, 2, 28, 23, 59, 30};
    Modules::SaveNewDateTime("GetSkis");
    // Each part is stored under the name plus a suffix, with months counted from 1, so February is
    // 2.
    EXPECT_EQ(store.GetInt("GetSkisMonth"), 2);
    fake.device.now = {2025, 3, 1, 0, 0, 10};
    LocalDateTime saved = Modules::LoadOldDateTime("GetSkis");
    EXPECT_EQ(saved, (LocalDateTime{2025, 2, 28, 23, 59, 30}));
    EXPECT_EQ(fake.device.now.SecondsSince(saved), 40);

    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), fake.device.now) << "missing parts read as now";
    // Spoils one part only. The other parts are still valid, yet the whole date is given up for
    // the current time rather than moved into the next year.
    store.SetInt("GetSkisMonth", 13);
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), fake.device.now);
    // The store is local to this test, so the static pointer must be cleared before it goes out of
    // scope.
    SaveLoadData::store = nullptr;
}

TEST_F(ModulesTest, RestoreInitialValuesPutsEveryGroupBack) {
    // Changes at least one field in each group to something other than its starting value; a field
    // already at its default would pass even if the reset skipped its group.
    Modules::profile.totalCoin = 99;
    Modules::profile.listHeroUnlock.push_back("004");
    Modules::settings.volumeAction = 0;
    Modules::run.statusGame = StatusGame::play;
    Modules::tuning.maxSpeedGame = 3;
    Modules::scene.mainCharacter = world.CreateObject("Hero");
    Modules::social.fbHighScore.push_back(5);
    Modules::missions.runItemMissions = 3;
    Modules::race.winNow = 2;
    Modules::links.linkPost = "http://elsewhere/PostScoreQR.php";
    Modules::sounds.audioButton = FakeClip();
    // This value belongs to SaveLoadData rather than Modules, but the same reset has to restore
    // it.
    SaveLoadData::khoaBiMat = "abcde";
    Modules::RestoreInitialValues();
    EXPECT_EQ(Modules::profile.totalCoin, 0);
    EXPECT_EQ(Modules::profile.listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::settings.volumeAction, 1);
    EXPECT_EQ(Modules::run.statusGame, StatusGame::menu);
    EXPECT_FLOAT_EQ(Modules::tuning.maxSpeedGame, 1.5f);
    EXPECT_FALSE(Modules::scene.mainCharacter);
    EXPECT_TRUE(Modules::social.fbHighScore.empty());
    EXPECT_EQ(Modules::missions.runItemMissions, 0);
    EXPECT_EQ(Modules::race.winNow, 0);
    EXPECT_EQ(Modules::links.linkPost, "PostScoreQR.php");
    EXPECT_FALSE(Modules::sounds.audioButton);
    EXPECT_EQ(SaveLoadData::khoaBiMat, SaveLoadData::kBuiltInKey);
}

}  // namespace
}  // namespace qr
