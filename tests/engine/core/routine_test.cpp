/*
 * Checks when coroutines started on a component run, wait, resume and end as the world is stepped
 * frame by frame. The Runner component holds small coroutines that append to its log around their
 * waits, so the log shows how far each one got. A test starts one or more, advances the world
 * through Run, then compares the log and the world's count of active routines. Nested awaits, a
 * zero time scale, disabling, destruction and allocation are covered the same way.
 */
#include <gtest/gtest.h>

#include "engine/app/headless_driver.h"
#include "engine/core/world.h"
#include "tests/support/alloc_counter.h"

namespace qr {
namespace {

struct Runner : Component {
    std::vector<std::string> log;
    bool flag = false;

    Routine Scaled() {
        log.push_back("scaled:begin");
        co_await WaitSeconds{0.5f};
        log.push_back("scaled:end");
    }
    Routine Unscaled() {
        co_await WaitRealtime{0.5f};
        log.push_back("unscaled:end");
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            log.push_back("frame");
        }
    }
    Routine Until() {
        // The condition reads the component through the captured pointer, so a later change to
        // flag is seen without restarting the routine.
        co_await WaitUntil([this] { return flag; });
        log.push_back("until:end");
    }
    Routine Inner() {
        co_await NextFrame{};
        log.push_back("inner");
    }
    Routine Outer() {
        log.push_back("outer:begin");
        co_await Inner();
        log.push_back("outer:end");
    }
    Routine Done() {
        log.push_back("done");
        co_return;
    }
    // The first awaited routine is followed by plain code and the second by a real wait, so both
    // ways of carrying on after an await that did not suspend are exercised.
    Routine AwaitsDone() {
        co_await Done();
        log.push_back("after-done");
        co_await Done();
        co_await NextFrame{};
        log.push_back("next-frame");
    }
    Routine Middle() {
        co_await Done();
        log.push_back("middle");
    }
    // Puts two levels of await above a routine that does not wait: control has to pass from Done
    // through Middle to here within one call.
    Routine AwaitsMiddle() {
        co_await Middle();
        log.push_back("outer");
    }
    Routine StopsItself() {
        co_await NextFrame{};
        SetEnabled(false);
        log.push_back("after-disable");  // still runs to the next wait of this resume
        co_await NextFrame{};
        log.push_back("never");
    }
};

// The world must be declared before runner, because members are initialised in that order and
// runner is made from it. Each Run builds a new driver, so what carries over between calls is the
// world's own state.
struct RoutineTest : ::testing::Test {
    World world;
    Runner* runner = world.CreateObject("r")->AddComponent<Runner>();
    void Run(int frames, float dt = 0.02f) { HeadlessDriver(world).RunFrames(frames, dt); }
    bool Logged(const std::string& line) const {
        return std::find(runner->log.begin(), runner->log.end(), line) != runner->log.end();
    }
};

TEST_F(RoutineTest, RunsToTheFirstWaitAtOnceThenResumesOnLaterFrames) {
    runner->StartCoroutine(runner->Frames());
    EXPECT_TRUE(runner->log.empty());
    Run(1);
    EXPECT_EQ(runner->log.size(), 1u);
    // Two waits are left, so the last three of these five frames find nothing to resume and the
    // log stops at three lines.
    Run(5);
    EXPECT_EQ(runner->log.size(), 3u);
    EXPECT_EQ(world.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaits) {
    runner->StartCoroutine(runner->Scaled());
    runner->StartCoroutine(runner->Unscaled());
    EXPECT_TRUE(Logged("scaled:begin"));
    world.time().SetTimeScale(0);
    Run(40);  // 0.8 s of real time
    EXPECT_TRUE(Logged("unscaled:end"));
    EXPECT_FALSE(Logged("scaled:end"));
    world.time().SetTimeScale(1);
    // 26 frames of 0.02 s make 0.52 s of scaled time, one frame more than the 0.5 s wait needs,
    // which leaves room for rounding.
    Run(26);
    EXPECT_TRUE(Logged("scaled:end"));
}

TEST_F(RoutineTest, WaitUntilAndNestedRoutines) {
    runner->StartCoroutine(runner->Until());
    runner->StartCoroutine(runner->Outer());
    Run(3);
    EXPECT_FALSE(Logged("until:end"));
    // Comparing the whole log checks the order too: Outer runs up to its await at the start, and
    // its last line comes only after Inner has resumed and finished.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"outer:begin", "inner", "outer:end"}));
    runner->flag = true;
    Run(1);
    EXPECT_TRUE(Logged("until:end"));
}

// A routine that finishes without ever waiting hands control straight back to the one awaiting it.
TEST_F(RoutineTest, AnAwaitedRoutineThatNeverWaitsCarriesOnTheAwaitingOne) {
    runner->StartCoroutine(runner->AwaitsDone());
    // No frame has run yet: all three lines come from within StartCoroutine, which returns when
    // the routine reaches NextFrame.
    EXPECT_EQ(runner->log, (std::vector<std::string>{"done", "after-done", "done"}));
    Run(2);
    EXPECT_EQ(runner->log.back(), "next-frame");
    EXPECT_EQ(world.routines().ActiveCount(), 0u);

    runner->log.clear();
    runner->StartCoroutine(runner->AwaitsMiddle());
    EXPECT_EQ(runner->log, (std::vector<std::string>{"done", "middle", "outer"}));
    EXPECT_EQ(world.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, RoutineOfADisabledComponentNeverResumes) {
    runner->StartCoroutine(runner->Scaled());
    // Disabling ends the routine for good; enabling again does not revive it. The 60 frames cover
    // 1.2 s, well past its 0.5 s wait.
    runner->SetEnabled(false);
    runner->SetEnabled(true);
    Run(60);
    EXPECT_FALSE(Logged("scaled:end"));
    EXPECT_EQ(world.routines().ActiveCount(), 0u);

    runner->StartCoroutine(runner->Frames());
    runner->gameObject()->SetActive(false);  // hiding the object ends them too
    runner->gameObject()->SetActive(true);
    Run(5);
    EXPECT_FALSE(Logged("frame"));

    runner->SetEnabled(false);
    EXPECT_TRUE(runner->StartCoroutine(runner->Frames()).IsNull()) << "a disabled component starts none";
}

TEST_F(RoutineTest, ARoutineThatDisablesItsOwnComponentEndsSafely) {
    runner->StartCoroutine(runner->StopsItself());
    Run(5);
    EXPECT_TRUE(Logged("after-disable"));
    EXPECT_FALSE(Logged("never"));
}

TEST_F(RoutineTest, DestroyedComponentEndsItsRoutinesAndStopCoroutineEndsOne) {
    RoutineId id = runner->StartCoroutine(runner->Scaled());
    runner->StartCoroutine(runner->Frames());
    runner->StopCoroutine(id);
    // Frames is still waiting, so stopping by id ended only the routine it names.
    EXPECT_EQ(world.routines().ActiveCount(), 1u);
    world.Destroy(runner->gameObject());
    // 0.8 s would be enough for either routine to resume. From Destroy on, the test asks only the
    // world, as the runner pointer may no longer be valid.
    Run(40);
    EXPECT_EQ(world.routines().ActiveCount(), 0u);
}

TEST_F(RoutineTest, WarmRoutinesReuseTheirFrames) {
    // The first runs may allocate coroutine frames and let containers grow. Four frames per pass
    // let the three waits finish, so each pass ends before the next begins and its memory can be
    // reused.
    for (int warm = 0; warm < 3; ++warm) {
        runner->StartCoroutine(runner->Frames());
        Run(4);
    }
    // Nine lines from the warm-up and 60 from the measured loop fit in 256, so growth of the log
    // is not counted. The reservation itself has to come before the scope opens. The text "frame"
    // is short enough for the inline buffer of the common string implementations.
    runner->log.reserve(256);
    testing::AllocationScope scope;
    for (int i = 0; i < 20; ++i) {
        runner->StartCoroutine(runner->Frames());
        Run(4);
    }
    EXPECT_EQ(scope.Count(), 0u);
}

}  // namespace
}  // namespace qr
