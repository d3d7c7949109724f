// The state machine driven by the real loop: dialog triggers and events, trigger reset, exit times,
// delays, unscaled mode, events passed over in a long frame, and an event that destroys its object.
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/app/headless_driver.h"
#include "engine/core/world.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

// Builds animator controllers in code, steps a World through HeadlessDriver frames and checks
// states, state times, event counts and written transforms. A test sets up parameters, states and
// transitions, hands the controller to an Animator, then alternates parameter changes with
// RunFrames, which is where triggers are acted on and events fire. Event handlers are methods of
// components on the Animator's own object, so an event can switch off or destroy the object being
// animated. The DialogFixture tests start from the dialog controller, and some replace it with a
// smaller one.
constexpr float kFrame = 0.05f;

// What a dialog does from its animation events; it also takes the clips' "alpha".
struct DialogBox : Component, AnimatedFloatTarget {
    int shows = 0;
    int hides = 0;
    // Starts outside the 0 to 1 range the clips write, so a value in that range shows that a clip
    // reached this component.
    float alpha = -1;
    void PlayAudioShow() { ++shows; }
    void DeactiveBox() {
        ++hides;
        // Runs inside the animator's own update, because the Animator sits on the same object. The
        // frame's values must still be written although the object is now inactive.
        gameObject()->SetActive(false);
    }
    void SetAnimatedFloat(std::string_view name, float value) override {
        if (name == "alpha") alpha = value;
    }
};

// The cycle is Idle, Open, Close and back to Idle. Both clips last 0.25 s, which is five frames of
// kFrame.
ControllerPtr DialogController() {
    auto open = MakeClip("DialogOpen", WrapMode::Once, [](AnimationClip& c) {
        // The empty path means the animated object itself. Scale and alpha run side by side, and
        // OutBack takes the scale past 1 before it settles there.
        c.TweenScale("", Vec3::Zero(), Vec3::One(), 0.25f, Ease::OutBack).TweenAlpha("", 0, 1, 0.25f);
    });
    auto close = MakeClip("DialogClose", WrapMode::Once, [](AnimationClip& c) {
        c.TweenScale("", Vec3::One(), Vec3::Zero(), 0.25f, Ease::InBack).TweenAlpha("", 1, 0, 0.25f);
    });
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("TriOpen");
    controller->AddTrigger("TriClose");
    controller->AddState("Idle");
    // Event times here are normalized, so 0 fires as the state is entered, in the same frame that
    // uses up the trigger.
    controller->AddState("Open", open).Event(0.0f, &DialogBox::PlayAudioShow);
    // The event sits at the very end of Close, the same moment as the exit to Idle below. It has
    // to fire before the state is left behind, or the dialog would stay active at scale zero.
    controller->AddState("Close", close).Event(1.0f, &DialogBox::DeactiveBox);
    controller->AddTransition("Idle", "Open").When("TriOpen");
    controller->AddTransition("Open", "Close").When("TriClose");
    // No parameter is involved: Close leaves by itself once its normalized time reaches 1.
    controller->AddTransition("Close", "Idle").AtExitTime(1.0f);
    return controller;
}

struct DialogFixture : ::testing::Test {
    World world;
    // Members are initialized in the order they are declared, and each initializer below uses one
    // above it. Moving world or dialog down would make the others read an object that does not
    // exist yet.
    HeadlessDriver driver{world};
    GameObject* dialog = world.CreateObject("MessageSaveMe");
    DialogBox* box = dialog->AddComponent<DialogBox>();
    Animator* animator = dialog->AddComponent<Animator>();
    void SetUp() override { animator->SetController(DialogController()); }
};

TEST_F(DialogFixture, OpensOnTriOpenClosesOnTriCloseAndHidesOnceAtTheEnd) {
    // Without a trigger Idle has no way out, so the state holds and no event fires.
    driver.RunFrames(5, kFrame);
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_EQ(box->shows, 0);

    animator->SetTrigger("TriOpen");
    driver.RunFrames(1, kFrame);
    EXPECT_EQ(animator->currentStateName(), "Open");
    EXPECT_EQ(box->shows, 1);
    // The clip starts at scale 0, so a larger value shows that Open already advanced in the frame
    // that entered it.
    EXPECT_GT(dialog->transform()->localScale().x, 0.0f);
    EXPECT_FALSE(animator->IsTriggerSet("TriOpen"));  // used up

    // 0.5 s is twice the clip length. Open stays at its last values, since it waits for TriClose
    // and its clip plays once.
    driver.RunFrames(10, kFrame);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_FLOAT_EQ(dialog->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(box->alpha, 1.0f);
    EXPECT_EQ(box->shows, 1);

    animator->SetTrigger("TriClose");
    // Close needs 0.25 s of these 0.5 s. The remaining frames run with the object inactive.
    driver.RunFrames(10, kFrame);
    EXPECT_EQ(box->hides, 1);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_FLOAT_EQ(dialog->transform()->localScale().x, 0.0f);  // the last frame was written
    driver.RunFrames(10, kFrame);
    EXPECT_EQ(box->hides, 1);

    // Shown again, the dialog starts from Idle and opens again.
    dialog->SetActive(true);
    // Checked before any frame runs, so the return to Idle must not wait for the next update.
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetTrigger("TriOpen");
    driver.RunFrames(1, kFrame);
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_EQ(box->shows, 2);
}

TEST_F(DialogFixture, ResetTriggerClearsAPendingTrigger) {
    // Both passes use the same animator. Play brings it back to Idle, since the first pass ends in
    // Close.
    for (bool reset : {false, true}) {
        animator->Play("Idle");
        animator->SetTrigger("TriClose");  // nothing leaves Idle on it: it stays pending
        driver.RunFrames(1, kFrame);
        EXPECT_TRUE(animator->IsInState("Idle"));
        EXPECT_TRUE(animator->IsTriggerSet("TriClose"));
        if (reset) animator->ResetTrigger("TriClose");
        animator->SetTrigger("TriOpen");
        // A single frame can follow several transitions. With both triggers set it goes from Idle
        // to Open and on to Close, while after a reset it stops at Open.
        driver.RunFrames(1, kFrame);
        // The stale trigger would close the dialog the moment it opens.
        EXPECT_EQ(animator->currentStateName(), reset ? "Open" : "Close") << "reset " << reset;
    }
}

TEST_F(DialogFixture, PlayByNameAndUnknownNames) {
    // The second argument is a normalized start: 0.5 of the 0.25 s clip is 0.125 s. It takes
    // effect at once, without a frame.
    EXPECT_TRUE(animator->Play("Open", 0.5f));
    EXPECT_TRUE(animator->IsInState("Open"));
    EXPECT_NEAR(animator->currentStateNormalizedTime(), 0.5f, 1e-5f);
    // An unknown state is reported by the return value and leaves the current state alone.
    EXPECT_FALSE(animator->Play("TextEffectBonusRoadRun"));
    EXPECT_TRUE(animator->IsInState("Open"));
    animator->SetTrigger("NoSuchTrigger");  // ignored
    // Setting an unknown trigger must not create a parameter of that name.
    EXPECT_FALSE(animator->GetBool("NoSuchTrigger"));
    driver.RunFrames(1, kFrame);
    EXPECT_TRUE(animator->IsInState("Open"));
}

TEST_F(DialogFixture, ExitTimeCarriesTheRestOfTheFrameIntoTheNextState) {
    // Without the hiding event, Close hands over to Idle at its end within the same frame.
    auto controller = std::make_shared<AnimatorController>();
    auto clip = MakeClip("c", WrapMode::Once,
                         [](AnimationClip& c) { c.TweenScale("", Vec3::One(), Vec3::Zero(), 0.1f); });
    controller->AddState("Close", clip);
    // Both states share one clip. Looping is set on the state here, so Close still plays once and
    // reaches its exit time.
    controller->AddState("Idle", clip).SetLoop(true);
    controller->AddTransition("Close", "Idle").AtExitTime(1.0f);
    // Replaces the fixture's controller. Nothing calls Play, so the animator starts in Close, the
    // state added first.
    animator->SetController(controller);
    driver.RunFrames(3, kFrame);  // 0.15 s: 0.1 in Close, 0.05 in Idle
    EXPECT_TRUE(animator->IsInState("Idle"));
    EXPECT_NEAR(animator->currentStateTime(), 0.05f, 1e-5f);
}

TEST_F(DialogFixture, DelayedTransitionSwitchesLater) {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddTrigger("TriPlay");
    controller->AddState("Menu");
    controller->AddState("Play");
    // The 0.2 s delay is four frames. The trigger starts the wait, and the switch comes when the
    // delay has run out.
    controller->AddTransition("Menu", "Play").When("TriPlay").WithDelay(0.2f);
    animator->SetController(controller);
    animator->SetTrigger("TriPlay");
    driver.RunFrames(2, kFrame);
    EXPECT_TRUE(animator->IsInState("Menu"));
    // A transition that is still waiting out its delay already counts as being in transition.
    EXPECT_TRUE(animator->isInTransition());
    driver.RunFrames(2, kFrame);
    EXPECT_TRUE(animator->IsInState("Play"));
    EXPECT_FALSE(animator->isInTransition());
}

TEST(Animator, BoolAndNumberConditions) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddBool("Run");
    // Starts at 1 so that the any-state condition, Lane less than 1, is false until the test sets
    // 0.
    controller->AddInt("Lane", 1);
    controller->AddState("Idle");
    controller->AddState("Run");
    controller->AddState("Left");
    // The state and the bool are both called Run, so the first two names are states and the one in
    // When is a parameter.
    controller->AddTransition("Idle", "Run").When("Run");
    controller->AddTransition("Run", "Idle").WhenNot("Run");
    controller->AddAnyStateTransition("Left").WhenLess("Lane", 1);
    auto* animator = world.CreateObject("a")->AddComponent<Animator>();
    animator->SetController(controller);
    HeadlessDriver driver(world);

    animator->SetBool("Run", true);
    driver.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Run"));
    driver.RunFrames(3);
    EXPECT_TRUE(animator->IsInState("Run"));  // a bool is not used up
    animator->SetBool("Run", false);
    driver.RunFrames(1);
    EXPECT_TRUE(animator->IsInState("Idle"));
    animator->SetInteger("Lane", 0);
    driver.RunFrames(2);
    EXPECT_TRUE(animator->IsInState("Left"));
    // Two default frames of 1/60 s have passed since Left was entered. The condition is still
    // true, so entering again each frame would hold the time at 1/60.
    EXPECT_NEAR(animator->currentStateTime(), 2.0f / 60.0f, 1e-6f)
        << "entered once, not re-entered every frame";
}

// A looping clip 1 s long, for clocks and events.
ClipPtr Beat(float length = 1.0f) {
    return MakeClip("beat", WrapMode::Loop, [&](AnimationClip& c) {
        // Scale grows evenly from 1 to 2 in a pass, so it can be read as a clock: halfway through
        // it is 1.5.
        c.Scale("", {{0, Vec3::One()}, {length, Vec3(2, 2, 2)}});
    });
}

TEST(Animator, UnscaledModeRunsAtTimeScaleZeroAndNormalModeHolds) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Beat", Beat());
    auto* normal = world.CreateObject("normal")->AddComponent<Animator>();
    auto* unscaled = world.CreateObject("unscaled")->AddComponent<Animator>();
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    normal->SetController(controller);
    // The two animators share one controller, yet each keeps its own state time.
    unscaled->SetController(controller);
    world.time().SetTimeScale(0);
    // Ten frames of 0.05 s make 0.5 s of unscaled time, while scaled time stays at zero.
    HeadlessDriver(world).RunFrames(10, kFrame);
    EXPECT_FLOAT_EQ(normal->currentStateTime(), 0.0f);
    EXPECT_NEAR(unscaled->currentStateTime(), 0.5f, 1e-5f);
    EXPECT_NEAR(unscaled->gameObject()->transform()->localScale().x, 1.5f, 1e-5f);
}

// Each handler appends its letter, so the string records both the order and the number of calls.
struct Journal : Component {
    std::string calls;
    void A() { calls += 'a'; }
    void B() { calls += 'b'; }
    void C() { calls += 'c'; }
    void D() { calls += 'd'; }
};

TEST(Animator, EventsPassedInOneLongFrameFireOnceEachInOrder) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    // The clip has no tracks. Its set length alone gives the state its 1 s duration.
    auto once = MakeClip("once", WrapMode::Once, [](AnimationClip& c) { c.SetLength(1.0f); });
    // Added out of order on purpose.
    controller->AddState("S", once)
        .EventAt(0.15f, &Journal::C)
        .EventAt(0.05f, &Journal::A)
        .Event(0.1f, &Journal::B)  // normalized: 0.1 s of a 1 s state
        .EventAt(0.3f, &Journal::D);
    GameObject* object = world.CreateObject("o");
    auto* journal = object->AddComponent<Journal>();
    object->AddComponent<Animator>()->SetController(controller);
    HeadlessDriver driver(world);
    // The frame runs from 0 to 0.2 s and passes the events at 0.05, 0.1 and 0.15. They must fire
    // by time, not in the order they were added.
    driver.RunFrames(1, 0.2f);
    EXPECT_EQ(journal->calls, "abc");
    driver.RunFrames(1, 0.2f);
    EXPECT_EQ(journal->calls, "abcd");
    // Four more seconds go far past the end, and a state that plays once must not repeat its
    // events.
    driver.RunFrames(20, 0.2f);
    EXPECT_EQ(journal->calls, "abcd");
}

TEST(Animator, LoopingStateFiresItsEventOncePerPass) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState("Pulse", Beat(0.125f)).Event(0.5f, &Journal::A);
    GameObject* object = world.CreateObject("o");
    auto* journal = object->AddComponent<Journal>();
    object->AddComponent<Animator>()->SetController(controller);
    HeadlessDriver driver(world);
    // One frame covers two whole passes of 0.125 s, so the event fires twice within it.
    driver.RunFrames(1, 0.25f);  // passes at 0.0625 and 0.1875
    EXPECT_EQ(journal->calls, "aa");
    // The events fall exactly on frame ends, where a wrong comparison would fire them twice or not
    // at all. These times are sums of powers of two, so floats hold them without rounding.
    driver.RunFrames(4, 0.0625f);  // 0.3125 and 0.4375
    EXPECT_EQ(journal->calls, "aaaa");
}

// The resume countdown: a number that counts down once per pass of an unscaled animation while the game
// is paused, then resumes the game and destroys itself from inside the event.
struct CountDown : Component {
    // Points to an int outside the component, because the test still reads the count after the
    // component is destroyed.
    int* shown = nullptr;
    void UpdateValueCount() {
        --*shown;
        if (*shown < 1) {
            world().time().SetTimeScale(1);
            world().Destroy(gameObject());
        }
    }
};

TEST(Animator, UnscaledCountdownEventDestroysItsOwnObject) {
    World world;
    auto controller = std::make_shared<AnimatorController>();
    // Fires at the end of each 1 s pass, so a count of 3 reaches zero after three seconds.
    controller->AddState("Count", Beat()).Event(1.0f, &CountDown::UpdateValueCount);
    int shown = 3;
    GameObject* number = world.CreateObject("number");
    number->AddComponent<CountDown>()->shown = &shown;
    auto* animator = number->AddComponent<Animator>();
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    animator->SetController(controller);
    Ref<GameObject> ref(number);
    world.time().SetTimeScale(0);
    HeadlessDriver driver(world);
    driver.RunFrames(10, 0.1f);
    // One frame beyond the first second, so rounding in the sum of ten 0.1 s steps cannot decide
    // whether the event has fired.
    driver.RunFrames(1, 0.1f);
    EXPECT_EQ(shown, 2);
    driver.RunFrames(20, 0.1f);
    EXPECT_EQ(shown, 0);
    EXPECT_TRUE(ref.IsNull());
    EXPECT_FLOAT_EQ(world.time().timeScale(), 1.0f);
    // A handler that still ran after the destruction would take the count below zero.
    driver.RunFrames(10, 0.1f);
    EXPECT_EQ(shown, 0);
}

TEST(AnimationSystem, WarmFramesAllocateNothing) {
    World world;
    auto run = MakeClip("run", WrapMode::Loop, [](AnimationClip& c) {
        // Paths name children separated by slashes and must match the Body, ArmL and ArmR objects
        // created below.
        c.Position("Body/ArmL", {{0, Vec3::Zero()}, {0.2f, Vec3(0, 1, 0)}, {0.4f, Vec3::Zero()}},
                   Interpolation::Smooth);
        c.EulerRotation("Body", {{0, Vec3::Zero()}, {0.4f, Vec3(0, 30, 0)}});
        c.Rotation("Body/ArmR", {{0, Quat::Identity()}, {0.4f, Quat::Euler(40, 0, 0)}});
    });
    auto jump = MakeClip("jump", WrapMode::Once, [](AnimationClip& c) {
        c.Position("", {{0, Vec3::Zero()}, {0.3f, Vec3(0, 2, 0)}});
    });
    std::vector<Animation*> players;
    for (int i = 0; i < 8; ++i) {
        GameObject* hero = world.CreateObject("hero");
        GameObject* body = world.CreateObject("Body", hero->transform());
        world.CreateObject("ArmL", body->transform());
        world.CreateObject("ArmR", body->transform());
        auto* ani = hero->AddComponent<Animation>();
        ani->AddClip(run);
        ani->AddClip(jump);
        players.push_back(ani);
    }
    GameObject* dialog = world.CreateObject("dialog");
    dialog->AddComponent<DialogBox>();
    auto* animator = dialog->AddComponent<Animator>();
    animator->SetController(DialogController());
    animator->SetFloatSetter("alpha", [dialog](float a) {
        dialog->transform()->SetLocalPosition({a, 0, 0});
    });

    HeadlessDriver driver(world);
    // A cycle is 40 frames: open at 0, close at 20, active again at 39. Twenty frames are about
    // 0.33 s, enough for each 0.25 s dialog clip to finish before the next step.
    auto frame = [&](int i) {
        for (Animation* ani : players) {
            if (i % 20 == 0) ani->Play("run");
            if (i % 20 == 10) ani->Play("jump");
        }
        if (i % 40 == 0) animator->SetTrigger("TriOpen");
        if (i % 40 == 20) animator->SetTrigger("TriClose");
        if (i % 40 == 39) dialog->SetActive(true);
        driver.RunFrames(1);
    };
    // Two full dialog cycles, so that first-use allocations happen before counting starts.
    for (int i = 0; i < 80; ++i)
        frame(i);  // every clip and state bound once
    testing::AllocationScope scope;
    for (int i = 80; i < 400; ++i)
        frame(i);
    EXPECT_EQ(scope.Count(), 0u);
    // Guards against an empty pass: the 400 frames hold ten open and close cycles, so a dialog
    // that stopped animating would fail here.
    EXPECT_GE(dialog->GetComponent<DialogBox>()->hides, 8);
}

}  // namespace
}  // namespace qr
