// Cost of the component update loop: 10,000 objects with one updating component each, against a bare loop
// of virtual calls over the same count; and heap allocations per frame once the world is steady.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "tests/support/alloc_counter.h"

namespace {

constexpr int kObjects = 10000;

struct Spinner : qr::Component {
    float angle = 0;
    void Update() override { angle += 0.5f; }
};

// The same work behind a plain virtual call: the floor the engine is measured against. The bare objects
// have the footprint of the engine's component, so the ratio shows the loop's overhead, not object size;
// the packed variant (16-byte objects) shows what the component header itself costs in cache traffic.
struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
template <std::size_t Bytes>
struct BareSpinner : BareBase {
    float angle = 0;
    char pad[Bytes > sizeof(BareBase) + sizeof(float) ? Bytes - sizeof(BareBase) - sizeof(float) : 1]{};
    void Update() override { angle += 0.5f; }
};

struct Steady {
    qr::World world;
    Steady() {
        for (int i = 0; i < kObjects; ++i)
            world.CreateObject("spinner")->AddComponent<Spinner>();
        for (int i = 0; i < 10; ++i)
            world.Step(1.0f / 60.0f);  // warm: starts done, lists sized
    }
};

// Frames with no fixed step in them, so only the Update pass and the frame's bookkeeping are timed.
void BM_WorldFrame(benchmark::State& state) {
    Steady steady;
    steady.world.time().SetFixedDeltaTime(1e6f);
    for (auto _ : state)
        steady.world.Step(1.0f / 60.0f);
    state.counters["per_component_ns"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <std::size_t Bytes>
void BM_BareVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> owned;
    std::vector<BareBase*> list;
    for (int i = 0; i < kObjects; ++i) {
        owned.push_back(std::make_unique<BareSpinner<Bytes>>());
        list.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (BareBase* b : list)
            b->Update();
        benchmark::ClobberMemory();
    }
    state.counters["per_component_ns"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kObjects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AllocationsPerSteadyFrame(benchmark::State& state) {
    Steady steady;
    std::uint64_t frames = 0, allocations = 0;
    for (auto _ : state) {
        qr::testing::AllocationScope scope;
        steady.world.Step(1.0f / 60.0f);
        allocations += scope.Count();
        ++frames;
    }
    state.counters["allocations_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

BENCHMARK(BM_WorldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareVirtualLoop<sizeof(Spinner)>)->Name("BM_BareVirtualLoop")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareVirtualLoop<16>)->Name("BM_BareVirtualLoopPacked")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AllocationsPerSteadyFrame)->Unit(benchmark::kMicrosecond);

// Prints the ratio the goal is stated in (engine frame ÷ bare loop, goal under 2×) after the table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_name.function_name == "BM_WorldFrame") world_ = run.GetAdjustedRealTime();
            if (run.run_name.function_name == "BM_BareVirtualLoop") bare_ = run.GetAdjustedRealTime();
            if (run.run_name.function_name == "BM_BareVirtualLoopPacked") packed_ = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (world_ > 0 && bare_ > 0)
            std::printf(
                "engine_loop: component update cost = %.2fx a bare virtual loop over same-size objects "
                "(goal < 2x); %.2fx over 16-byte objects\n",
                world_ / bare_, packed_ > 0 ? world_ / packed_ : 0.0);
    }

  private:
    double world_ = 0, bare_ = 0, packed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
