// Cost of one physics step on a track of 4 shown segments (~400 boxes, coins among them) that move toward
// the hero every step, with and without 4,000 hidden boxes in the pool, and heap allocations per warm step.
// The hidden boxes must cost nothing: the "hidden_ratio" line compares the two.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "tests/support/alloc_counter.h"

namespace {

using namespace qr;

constexpr int kShownSegments = 4;
constexpr int kBoxesPerSegment = 100;
constexpr float kSegmentLength = 50;
constexpr float kStep = 0.02f;
constexpr float kSpeed = 15;

struct Track {
    World world;
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    std::vector<GameObject*> shown;
    GameObject* hero = nullptr;

    GameObject* MakeSegment(int index, float z) {
        GameObject* root = world.CreateObject("segment");
        root->transform()->SetPosition({0, 0, z});
        auto box = [&](Vec3 center, Vec3 size, bool trigger) {
            GameObject* part = world.CreateObject("part", root->transform());
            part->transform()->SetLocalPosition(center);
            part->transform()->SetLocalScale(size);
            part->AddComponent<BoxCollider>()->isTrigger = trigger;
        };
        box({0, -0.5f, 0}, {8, 1, kSegmentLength}, false);  // ground
        for (int i = 1; i < kBoxesPerSegment; ++i) {
            const int lane = (i * 7 + index) % 3 - 1;
            const float along = -kSegmentLength / 2 + (i * 0.5f);
            if (i % 3 == 0) {
                box({lane * 2.0f, 1, along}, {0.5f, 0.5f, 0.5f}, true);  // coin
            } else {
                const float height = static_cast<float>(1 + i % 4);
                const float depth = static_cast<float>(1 + i % 5);
                box({lane * 2.0f + 4.0f * (i % 2 ? 1 : -1), height, along}, {1.5f, height, depth},
                    false);  // walls
            }
        }
        return root;
    }

    explicit Track(int hiddenBoxes) {
        for (int s = 0; s < kShownSegments; ++s)
            shown.push_back(MakeSegment(s, s * kSegmentLength));
        for (int s = 0; s < hiddenBoxes / kBoxesPerSegment; ++s)
            MakeSegment(100 + s, 0)->SetActive(false);
        hero = world.CreateObject("hero");
        hero->AddComponent<Rigidbody>();
        GameObject* collider = world.CreateObject("heroCollider", hero->transform());
        collider->transform()->SetLocalPosition({0, 1, 0});
        collider->transform()->SetLocalScale({1, 2, 1});
        collider->AddComponent<BoxCollider>();
        for (int i = 0; i < 200; ++i)
            Step();  // warm: every list sized, the track fully cycled once
    }

    // What the streamer does each step (segments toward the hero, the passed one to the back), then physics.
    void Step() {
        for (GameObject* segment : shown) {
            Vec3 p = segment->transform()->position();
            p.z -= kSpeed * kStep;
            if (p.z < -kSegmentLength) p.z += kShownSegments * kSegmentLength;
            segment->transform()->SetPosition(p);
        }
        physics.FixedStep(kStep);
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Track track(static_cast<int>(state.range(0)));
    const auto before = qr::testing::AllocationCount();
    for (auto _ : state)
        track.Step();
    state.counters["allocs_per_step"] = static_cast<double>(qr::testing::AllocationCount() - before) /
                                        static_cast<double>(state.iterations());
    state.counters["active_colliders"] = static_cast<double>(track.physics.activeColliderCount());
}
BENCHMARK(BM_PhysicsStep)->Arg(0)->Arg(4000)->Unit(benchmark::kMicrosecond);

// Best-of-several timing of the two tracks side by side, for one comparable number.
double MicrosPerStep(Track& track, int steps) {
    double best = 1e30;
    for (int round = 0; round < 7; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < steps; ++i)
            track.Step();
        const auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double, std::micro>(t1 - t0).count() / steps);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    Track none(0), hidden(4000);
    const double a = MicrosPerStep(none, 2000);
    const double b = MicrosPerStep(hidden, 2000);
    std::printf("physics_step: %.2f us/step with no hidden boxes, %.2f us/step with 4000 hidden\n", a, b);
    std::printf("hidden_ratio: %.3f (goal <= 1.1)\n", b / a);
    return 0;
}
