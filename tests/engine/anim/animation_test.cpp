// The clip player driven by the real loop: wrap modes, speed and time, switching, child paths, sharing.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/app/headless_driver.h"
#include "engine/core/world.h"

namespace qr {
namespace {

// Plays small clips through real frames and compares the resulting transforms with values worked
// out by hand. A test builds a World, adds an Animation with one or more clips, then lets a
// HeadlessDriver advance a fixed number of frames of kFrame seconds. The poses follow from frames
// × kFrame × speed, so changing the frame length or a clip length changes the expected numbers as
// well. Playback state lives in the world's components, so a second driver on the same world
// carries on where the first stopped.
constexpr float kFrame = 0.125f;  // exact in binary, so times land on key times

// x goes 0 → 1 over `length` seconds on the animated object itself.
ClipPtr SlideX(std::string name, float length, WrapMode wrap) {
    return MakeClip(std::move(name), wrap, [&](AnimationClip& c) {
        // Two keys with linear motion between them make x equal to time divided by length, so a
        // test can read the clip's position in time straight from x.
        c.Position("", {{0, Vec3::Zero()}, {length, Vec3(1, 0, 0)}});
    });
}

float X(GameObject* object) {
    return object->transform()->localPosition().x;
}

TEST(Animation, OnceClipStopsAndFreezesOnItsLastFrame) {
    World world;
    GameObject* hero = world.CreateObject("hero");
    auto* ani = hero->AddComponent<Animation>();
    ani->AddClip(SlideX("jump", 0.5f, WrapMode::Once));
    ASSERT_TRUE(ani->Play("jump"));
    HeadlessDriver driver(world);
    // Three frames are 0.375 s of a 0.5 s clip, hence x = 0.75. The fourth frame lands exactly on
    // the end, and that same frame both writes the last pose and stops the clip.
    driver.RunFrames(3, kFrame);
    EXPECT_TRUE(ani->isPlaying());
    EXPECT_NEAR(X(hero), 0.75f, 1e-5f);

    driver.RunFrames(1, kFrame);
    EXPECT_FALSE(ani->isPlaying());
    EXPECT_FALSE(ani->IsPlaying("jump"));
    EXPECT_FLOAT_EQ(X(hero), 1.0f);
    EXPECT_FLOAT_EQ(ani->State("jump")->time, 0.0f);  // rewound, so playing it again starts over

    // Frozen: nothing writes the pose any more.
    hero->transform()->SetLocalPosition({5, 0, 0});
    driver.RunFrames(10, kFrame);
    EXPECT_FLOAT_EQ(X(hero), 5.0f);

    ani->Play("jump");
    // One frame from the rewound start is 0.125 / 0.5 = 0.25. Had the time stayed at the end, x
    // would not be back near the start.
    driver.RunFrames(1, kFrame);
    EXPECT_NEAR(X(hero), 0.25f, 1e-5f);
}

TEST(Animation, WrapModesAfterOneAndAQuarterLengths) {
    struct Case {
        WrapMode clipWrap;
        WrapMode playerWrap;
        float x;
        bool playing;
    };
    // Ten frames of 0.125 s make 1.25 s on a clip of 1 s. Loop wraps to 0.25, PingPong is on its
    // way back at 2 - 1.25 = 0.75, and ClampForever and Once both show 1. The last two differ only
    // in whether the player still counts as playing, which is why that is a column of its own.
    const Case cases[] = {
        {WrapMode::Loop, WrapMode::Default, 0.25f, true},
        {WrapMode::PingPong, WrapMode::Default, 0.75f, true},
        {WrapMode::ClampForever, WrapMode::Default, 1.0f, true},
        {WrapMode::Once, WrapMode::Default, 1.0f, false},
        {WrapMode::Default, WrapMode::Loop, 0.25f, true},     // the player's default applies
        {WrapMode::Default, WrapMode::Default, 1.0f, false},  // and Once when both are Default
    };
    for (const Case& c : cases) {
        // A fresh world for each row, so no pose or playing clip carries over from the row before.
        World world;
        GameObject* object = world.CreateObject("o");
        auto* ani = object->AddComponent<Animation>();
        ani->wrapMode = c.playerWrap;
        ani->AddClip(SlideX("slide", 1.0f, c.clipWrap));
        ani->Play("slide");
        HeadlessDriver(world).RunFrames(10, kFrame);
        EXPECT_NEAR(X(object), c.x, 1e-5f) << static_cast<int>(c.clipWrap);
        EXPECT_EQ(ani->isPlaying(), c.playing) << static_cast<int>(c.clipWrap);
    }
}

TEST(Animation, SpeedStartTimeAndNormalizedTime) {
    World world;
    GameObject* object = world.CreateObject("o");
    auto* ani = object->AddComponent<Animation>();
    AnimationState* state = ani->AddClip(SlideX("run", 1.0f, WrapMode::Loop));
    state->speed = 2;
    // Set before Play, which must keep it: 0.25 + 2 frames × 0.125 × speed 2 = 0.75. A start from
    // zero would give 0.5.
    state->time = 0.25f;
    ani->Play("run");
    HeadlessDriver(world).RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(state->time, 0.75f);
    EXPECT_FLOAT_EQ(state->normalizedTime(), 0.75f);
    EXPECT_NEAR(X(object), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(state->length(), 1.0f);

    // Backwards.
    state->speed = -1;
    // The clip carries on from 0.75 and loses 0.25 in two frames at speed -1, ending at 0.5.
    HeadlessDriver(world).RunFrames(2, kFrame);
    EXPECT_NEAR(X(object), 0.5f, 1e-5f);
}

TEST(Animation, SwitchingClipsByName) {
    World world;
    GameObject* object = world.CreateObject("o");
    auto* ani = object->AddComponent<Animation>();
    ani->AddClip(SlideX("run", 1.0f, WrapMode::Loop));
    ani->AddClip(MakeClip("jump", WrapMode::Once, [](AnimationClip& c) {
        c.Position("", {{0, Vec3(1, 0, 0)}, {0.25f, Vec3(1, 1, 0)}});
    }));
    HeadlessDriver driver(world);
    ani->Play("run");
    driver.RunFrames(2, kFrame);
    EXPECT_TRUE(ani->IsPlaying("run"));

    // A plain Play stops whatever else is playing and rewinds it, so "run" is back at time 0 at
    // once, without a frame in between.
    EXPECT_TRUE(ani->Play("jump"));
    EXPECT_FALSE(ani->IsPlaying("run"));
    EXPECT_FLOAT_EQ(ani->State("run")->time, 0.0f);
    EXPECT_TRUE(ani->IsPlaying("jump"));
    driver.RunFrames(1, kFrame);
    // One frame is half of the 0.25 s jump, so y is half way to 1. The second frame, further down,
    // reaches the end and stops it.
    EXPECT_NEAR(object->transform()->localPosition().y, 0.5f, 1e-5f);

    EXPECT_FALSE(ani->Play("swim"));  // unknown: nothing changes
    EXPECT_TRUE(ani->IsPlaying("jump"));

    driver.RunFrames(1, kFrame);
    EXPECT_FALSE(ani->isPlaying());

    // Keeping others: both play.
    ani->Play("run");
    // KeepOthers leaves "run" going, where the plain Play above stopped it. Stop with a name then
    // ends that clip alone, and Stop without one ends whatever is left.
    ani->Play("jump", PlayMode::KeepOthers);
    EXPECT_TRUE(ani->IsPlaying("run") && ani->IsPlaying("jump"));
    ani->Stop("run");
    EXPECT_FALSE(ani->IsPlaying("run"));
    ani->Stop();
    EXPECT_FALSE(ani->isPlaying());
}

TEST(Animation, CrossFadeStartsFromThePoseShowing) {
    World world;
    GameObject* object = world.CreateObject("o");
    auto* ani = object->AddComponent<Animation>();
    // Both keys hold the same value, so any change in x during the fade comes from the blend
    // weight and not from the clip's own motion.
    ani->AddClip(MakeClip("hold", WrapMode::Loop, [](AnimationClip& c) {
        c.Position("", {{0, Vec3(1, 0, 0)}, {1, Vec3(1, 0, 0)}});
    }));
    object->transform()->SetLocalPosition({0, 0, 0});
    // No clip is playing yet, so the fade starts from the object's own pose at x = 0. After one
    // frame of the 0.25 s fade the weight is 0.5 and x is half way; after two the clip has taken
    // over fully.
    ani->CrossFade("hold", 0.25f);
    HeadlessDriver driver(world);
    driver.RunFrames(1, kFrame);
    EXPECT_NEAR(X(object), 0.5f, 1e-5f);
    driver.RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(X(object), 1.0f);
}

// Hero/Body/{ArmL, ArmR}.
GameObject* BuildCharacter(World& world, const char* name) {
    GameObject* hero = world.CreateObject(name);
    // Two characters built this way have children with the same names in one world, so a clip path
    // has to be resolved from the animated object down, not by a search of the world.
    GameObject* body = world.CreateObject("Body", hero->transform());
    world.CreateObject("ArmL", body->transform());
    world.CreateObject("ArmR", body->transform());
    return hero;
}

TEST(Animation, ChildPathsAnimateTheirOwnPartsAndOneClipServesManyCharacters) {
    World world;
    auto wave = MakeClip("wave", WrapMode::Once, [](AnimationClip& c) {
        c.Position("Body/ArmL", {{0, Vec3::Zero()}, {1, Vec3(0, 2, 0)}});
        c.EulerRotation("Body", {{0, Vec3::Zero()}, {1, Vec3(0, 90, 0)}});
        c.Scale("", {{0, Vec3::One()}, {1, Vec3(2, 2, 2)}});
        c.Position("Body/Tail", {{0, Vec3::Zero()}, {1, Vec3(9, 9, 9)}});  // a part this character lacks
    });
    GameObject* a = BuildCharacter(world, "a");
    GameObject* b = BuildCharacter(world, "b");
    auto* aniA = a->AddComponent<Animation>();
    auto* aniB = b->AddComponent<Animation>();
    aniA->AddClip(wave);
    // Speed belongs to the state that AddClip returns for this player, not to the shared clip, so
    // "a" still runs at speed 1.
    aniB->AddClip(wave)->speed = 2;
    aniA->Play("wave");
    aniB->Play("wave");
    // Four frames are 0.5 s. For "a" that is half of each curve: the arm at 1, the body turned 45
    // degrees, the scale at 1.5. For "b" at double speed it is the whole clip, so its arm is at 2.
    HeadlessDriver(world).RunFrames(4, kFrame);

    Transform* body = a->transform()->Find("Body");
    EXPECT_NEAR(a->transform()->Find("Body/ArmL")->localPosition().y, 1.0f, 1e-5f);
    EXPECT_EQ(a->transform()->Find("Body/ArmR")->localPosition(), Vec3::Zero());
    EXPECT_LT(Quat::Angle(body->localRotation(), Quat::Euler(0, 45, 0)), 0.01f);
    EXPECT_NEAR(a->transform()->localScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(b->transform()->Find("Body/ArmL")->localPosition().y, 2.0f, 1e-5f);  // b ran twice as fast
    // The three owners are the local variable and the two players.
    EXPECT_EQ(wave.use_count(), 3);                                                  // shared, not copied

    // A part added later is picked up after Rebind.
    world.CreateObject("Tail", body);
    aniA->Rebind();
    aniA->Play("wave");
    // Eight frames cover the full 1 s of the clip, so the new part ends on its last key at 9.
    HeadlessDriver(world).RunFrames(8, kFrame);
    EXPECT_FLOAT_EQ(a->transform()->Find("Body/Tail")->localPosition().x, 9.0f);
}

TEST(Animation, DefaultClipPlaysWhenTheObjectBecomesActive) {
    World world;
    auto idle = SlideX("idle", 1.0f, WrapMode::Loop);
    // The clip is set while the prefab is being built, with no call to Play. The lambda holds
    // "idle" by reference, so that variable must outlive the Instantiate call.
    world.RegisterPrefab("chaser", [&](GameObject& root) { root.AddComponent<Animation>()->clip = idle; });
    GameObject* chaser = world.Instantiate("chaser");
    auto* ani = chaser->GetComponent<Animation>();
    HeadlessDriver(world).RunFrames(2, kFrame);
    EXPECT_TRUE(ani->IsPlaying("idle"));
    EXPECT_NEAR(X(chaser), 0.25f, 1e-5f);

    // With the flag off, switching the object off and on again must not start the clip, though
    // becoming active is what started it the first time.
    ani->playAutomatically = false;
    ani->Stop();
    chaser->SetActive(false);
    chaser->SetActive(true);
    HeadlessDriver(world).RunFrames(1, kFrame);
    EXPECT_FALSE(ani->isPlaying());
}

TEST(Animation, UnscaledPlayerRunsAtTimeScaleZero) {
    World world;
    GameObject* scaled = world.CreateObject("scaled");
    GameObject* unscaled = world.CreateObject("unscaled");
    for (GameObject* o : {scaled, unscaled}) {
        auto* ani = o->AddComponent<Animation>();
        ani->AddClip(SlideX("slide", 1.0f, WrapMode::Loop));
        ani->useUnscaledTime = o == unscaled;
        ani->Play("slide");
    }
    world.time().SetTimeScale(0);
    // At time scale 0 the scaled player gets no time and stays on the first key, while the
    // unscaled one still gets 2 × 0.125 = 0.25 s.
    HeadlessDriver(world).RunFrames(2, kFrame);
    EXPECT_FLOAT_EQ(X(scaled), 0.0f);
    EXPECT_NEAR(X(unscaled), 0.25f, 1e-5f);
}

// A system whose frame step makes the first animated object: the animation system is then created while
// the world is walking its systems.
struct SpawnOnce : WorldSystem {
    explicit SpawnOnce(World& w) : world(w) {}
    void AfterUpdate() override {
        // AfterUpdate runs each frame, so the flag limits the spawn to the first one; otherwise
        // every frame would add another "late" object.
        if (spawned) return;
        spawned = true;
        auto* ani = world.CreateObject("late")->AddComponent<Animation>();
        ani->AddClip(SlideX("slide", 1.0f, WrapMode::Loop));
        ani->Play("slide");
    }
    World& world;
    bool spawned = false;
};

// Counts how often it is stepped. If the list of systems grew during the walk and upset it, a
// system could be skipped or stepped twice, and the count would no longer match the frames.
struct Bystander : WorldSystem {
    explicit Bystander(World&) {}
    void AfterUpdate() override { ++steps; }
    int steps = 0;
};

TEST(Animation, FirstPlayerMadeInsideAnotherSystemsStep) {
    World world;
    world.System<SpawnOnce>();
    // The reference is read again after the run, so the system must stay at the same address while
    // the list that holds it grows.
    Bystander& after = world.System<Bystander>();  // walked after the spawner, across the list's growth
    HeadlessDriver(world).RunFrames(3, kFrame);
    ASSERT_NE(world.FindSystem<AnimationSystem>(), nullptr);
    // Only asks that the late clip has moved at all, which leaves open whether the new system is
    // first stepped in the frame that created it or in the next.
    EXPECT_GT(X(world.Find("late")), 0.0f);
    EXPECT_EQ(after.steps, 3);
}

}  // namespace
}  // namespace qr
