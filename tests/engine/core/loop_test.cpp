/*
 * Feeds a World chosen frame times and checks how they turn into fixed steps of 0.02 s, how the
 * clocks move and in what order the hooks run. HeadlessDriver plays the frame times, while small
 * components count, copy or record what each hook sees. Every test builds its own World, so steps
 * and clocks start afresh. The last test compares whole runs by seed.
 */
#include <gtest/gtest.h>

#include "engine/app/headless_driver.h"
#include "engine/core/world.h"
#include "tests/engine/core/recorder.h"

namespace qr {
namespace {

struct Counter : Component {
    int fixed = 0, update = 0, late = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++update; }
    void LateUpdate() override { ++late; }
};

TEST(Loop, FixedStepCountFollowsTheFrameTimeSequence) {
    struct Case {
        std::vector<float> frames;
        int fixedSteps;
    };
    // Time that does not fill a step is kept for the next frame: 0.05 s gives 2 steps and leaves
    // 0.01 s, and a further 0.01 s completes the third. The clamped frame gives 0.25 / 0.02 =
    // 12.5, so 12 steps.
    const Case cases[] = {
        {{0.02f, 0.02f, 0.02f}, 3},
        {std::vector<float>(60, 1.0f / 60.0f), 50},  // one second at 60 Hz
        {{0.01f, 0.01f, 0.01f, 0.01f}, 2},
        {{0.05f}, 2},  // leftover carries on
        {{0.05f, 0.01f}, 3},
        {{1.0f}, 12},        // clamped to 0.25 s
        {{0.0f, -1.0f}, 0},  // no time, no steps
    };
    for (const Case& c : cases) {
        World world;
        auto* counter = world.CreateObject("c")->AddComponent<Counter>();
        HeadlessDriver(world).Run(c.frames);
        EXPECT_EQ(counter->fixed, c.fixedSteps) << "frames: " << c.frames.size();
        // Update runs once for each frame, even one of zero or negative length.
        EXPECT_EQ(counter->update, static_cast<int>(c.frames.size()));
        EXPECT_EQ(world.time().fixedStepCount(), static_cast<std::uint64_t>(c.fixedSteps));
    }
}

TEST(Loop, TimeScaleZeroStopsFixedStepsButNotUpdate) {
    World world;
    auto* counter = world.CreateObject("c")->AddComponent<Counter>();
    world.time().SetTimeScale(0);
    HeadlessDriver(world).RunFrames(30, 0.02f);
    EXPECT_EQ(counter->fixed, 0);
    EXPECT_EQ(counter->update, 30);
    EXPECT_EQ(counter->late, 30);
    EXPECT_FLOAT_EQ(world.time().time(), 0.0f);
    // The unscaled clock ignores the pause: 30 * 0.02 = 0.6 s.
    EXPECT_NEAR(world.time().unscaledTime(), 0.6f, 1e-5f);
    world.time().SetTimeScale(0.5f);
    // At half speed, 10 * 0.02 * 0.5 = 0.1 s of game time, which is 5 steps.
    HeadlessDriver(world).RunFrames(10, 0.02f);
    EXPECT_EQ(counter->fixed, 5);
}

TEST(Loop, ClocksAndCounters) {
    World world;
    // No clock reads -1 here, so a probe that never ran would show.
    float deltaInFixed = -1, timeInFixed = -1;
    struct Probe : Component {
        float* delta;
        float* at;
        void FixedUpdate() override {
            *delta = time().deltaTime();
            *at = time().time();
        }
    };
    auto* probe = world.CreateObject("p")->AddComponent<Probe>();
    probe->delta = &deltaInFixed;
    probe->at = &timeInFixed;
    // The first frame makes one step and leaves 0.01 s; the second has 0.04 s to spend and makes
    // two. The probe keeps the last step's values, hence a time of 3 * 0.02 = 0.06 s.
    HeadlessDriver(world).Run(std::vector<float>{0.03f, 0.03f});
    EXPECT_EQ(world.time().frameCount(), 2u);
    EXPECT_FLOAT_EQ(deltaInFixed, 0.02f);
    EXPECT_FLOAT_EQ(timeInFixed, 0.06f);
    // Inside a fixed step deltaTime() is the step length; after the frame it is the frame length
    // again.
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.03f);
    EXPECT_GT(world.time().smoothDeltaTime(), 0.0f);
}

TEST(Loop, FrameOrderIsFixedThenUpdateThenLate) {
    testing::Journal journal;
    World world;
    world.CreateObject("a")->AddComponent<testing::Recorder>(&journal, "a");
    // Drops what adding the component logged, leaving only the frame's own hooks.
    journal.lines.clear();
    world.Step(0.02f);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

// The same seed and the same frame times give the same world, bit for bit.
TEST(Loop, SeededRunRepeatsExactly) {
    auto run = [](std::uint64_t seed) {
        World world(seed);
        // Both hooks draw from the world's one random sequence, so the results also depend on the
        // hooks running in the same order each time.
        struct Walker : Component {
            float x = 0;
            void FixedUpdate() override { x += random().Range(-1.0f, 1.0f); }
            void Update() override {
                if (random().Range(0, 10) == 0) transform()->Translate({x, 0, 0});
            }
        };
        auto* walker = world.CreateObject("w")->AddComponent<Walker>();
        std::vector<float> frames;
        // Uneven frames make the number of fixed steps vary from frame to frame.
        for (int i = 0; i < 300; ++i)
            frames.push_back(i % 3 == 0 ? 0.033f : 0.016f);
        HeadlessDriver(world).Run(frames);
        return std::pair(walker->x, walker->transform()->position().x);
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

}  // namespace
}  // namespace qr
