// Runs a world without a window: frames are stepped with given frame times, as fast as the CPU allows.
// Tests, bots and benchmarks use it; the result depends only on the seed, the inputs and the frame times.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/core/world.h"

namespace qr {

class HeadlessDriver {
  public:
    explicit HeadlessDriver(World& world) : world_(world) {}

    // Steps `frames` frames of `frameSeconds` each.
    void RunFrames(std::uint64_t frames, float frameSeconds = 1.0f / 60.0f);
    // Steps one frame per entry of the sequence.
    void Run(std::span<const float> frameTimes);
    // Steps frames of `frameSeconds` until `keepGoing` says stop or `maxFrames` pass; returns frames run.
    std::uint64_t RunWhile(const std::function<bool()>& keepGoing, std::uint64_t maxFrames,
                           float frameSeconds = 1.0f / 60.0f);

  private:
    World& world_;
};

}  // namespace qr
