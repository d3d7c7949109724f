/*
 * Checks the delayed and repeating method calls a component schedules on itself. Caller counts how
 * often its methods run; a test schedules calls, advances the world in 0.02 s frames and compares
 * the counters. Counts add up within a test, so later expectations include the earlier calls.
 */
#include <gtest/gtest.h>

#include "engine/app/headless_driver.h"
#include "engine/core/world.h"

namespace qr {
namespace {

struct Caller : Component {
    int ticks = 0, pings = 0;
    void Tick() { ++ticks; }
    void Ping() { ++pings; }
    void Again() {
        ++ticks;
        Invoke(&Caller::Again, 0.0f);  // re-arming itself must not stall the frame
    }
};

struct SchedulerTest : ::testing::Test {
    World world;
    Caller* caller = world.CreateObject("caller")->AddComponent<Caller>();
    void Run(int frames, float dt = 0.02f) { HeadlessDriver(world).RunFrames(frames, dt); }
};

TEST_F(SchedulerTest, TwoPendingCallsOfOneNameBothFireUnlessCancelled) {
    caller->Invoke(&Caller::Tick, 0.1f);
    caller->Invoke(&Caller::Tick, 0.2f);
    caller->Invoke(&Caller::Ping, 0.1f);
    EXPECT_TRUE(caller->IsInvoking(&Caller::Tick));
    // 0.4 s passes both due times, 0.1 s and 0.2 s.
    Run(20);
    EXPECT_EQ(caller->ticks, 2);
    EXPECT_EQ(caller->pings, 1);
    EXPECT_FALSE(caller->IsInvoking());

    caller->Invoke(&Caller::Tick, 0.1f);
    caller->Invoke(&Caller::Tick, 0.2f);
    caller->Invoke(&Caller::Ping, 0.1f);
    caller->CancelInvoke(&Caller::Tick);  // both of that name, the other name stays
    Run(20);
    // Ticks stay at the 2 of the first part, while the surviving Ping raises pings from 1 to 2.
    EXPECT_EQ(caller->ticks, 2);
    EXPECT_EQ(caller->pings, 2);

    caller->Invoke(&Caller::Tick, 0.1f);
    caller->Invoke(&Caller::Ping, 0.1f);
    caller->CancelInvoke();
    Run(20);
    EXPECT_EQ(caller->ticks + caller->pings, 4);
}

TEST_F(SchedulerTest, CallsFireOnGameTimeAndHoldAtTimeScaleZero) {
    caller->Invoke(&Caller::Tick, 0.5f);
    Run(24);  // 0.48 s
    EXPECT_EQ(caller->ticks, 0);
    world.time().SetTimeScale(0);
    Run(100);
    EXPECT_EQ(caller->ticks, 0);
    world.time().SetTimeScale(1);
    // The 100 held frames added no game time, so this frame takes the clock from 0.48 s to the due
    // 0.5 s.
    Run(1);
    EXPECT_EQ(caller->ticks, 1);
}

TEST_F(SchedulerTest, RepeatingCallsKeepTheirRhythmAndStopOnCancel) {
    caller->InvokeRepeating(&Caller::Tick, 0.0f, 0.1f);
    Run(50);  // 1 s: at 0 (next frame), 0.1, ..., 1.0
    // Eleven needs due times counted from the schedule. Counted from the frame that fired the last
    // call, they would run 0.02, 0.12 and so on, putting the eleventh at 1.02 s, after the last
    // frame.
    EXPECT_EQ(caller->ticks, 11);
    caller->CancelInvoke(&Caller::Tick);
    Run(50);
    EXPECT_EQ(caller->ticks, 11);
}

TEST_F(SchedulerTest, SelfReArmingCallRunsOncePerFrame) {
    caller->Invoke(&Caller::Again, 0.0f);
    Run(10);
    EXPECT_EQ(caller->ticks, 10);
}

TEST_F(SchedulerTest, DestroyedOwnerCancelsItsCalls) {
    caller->Invoke(&Caller::Tick, 0.1f);
    world.Destroy(caller->gameObject());
    Run(20);  // would crash or count if the call survived
    // Only the world is asked here, since the counters belong to the destroyed component.
    EXPECT_EQ(world.scheduler().PendingCount(), 0u);
}

}  // namespace
}  // namespace qr
