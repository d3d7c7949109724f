/*
 * Advances the world by calling Step once per frame with a supplied frame time, without reading a
 * clock.
 */
#include "engine/app/headless_driver.h"

namespace qr {

void HeadlessDriver::RunFrames(std::uint64_t frames, float frameSeconds) {
    for (std::uint64_t i = 0; i < frames; ++i)
        world_.Step(frameSeconds);
}

void HeadlessDriver::Run(std::span<const float> frameTimes) {
    for (float dt : frameTimes)
        world_.Step(dt);
}

std::uint64_t HeadlessDriver::RunWhile(const std::function<bool()>& keepGoing, std::uint64_t maxFrames,
                                       float frameSeconds) {
    std::uint64_t frames = 0;
    // The limit is tested first, so keepGoing is not called again once maxFrames is reached.
    while (frames < maxFrames && keepGoing()) {
        world_.Step(frameSeconds);
        ++frames;
    }
    return frames;
}

}  // namespace qr
