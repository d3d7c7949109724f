// Clocks of a world: game time (scaled, frozen at time scale 0), unscaled time, the fixed step and frame
// counters. Inside FixedUpdate, time and deltaTime read the fixed-step clock.
#pragma once

#include <cstdint>

namespace qr {

// Due times compare with this slack: frame times like 0.02 s are not exact in binary, and 25 frames of
// 0.02 s must reach a 0.5 s wait.
constexpr double kTimeEpsilon = 1e-6;

class Time {
  public:
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float realtimeSinceStartup() const { return static_cast<float>(unscaledTime_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    float timeScale() const { return timeScale_; }
    std::uint64_t frameCount() const { return frameCount_; }
    std::uint64_t fixedStepCount() const { return fixedStepCount_; }
    bool inFixedTimeStep() const { return inFixedStep_; }

    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    void SetFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 1e-4f ? seconds : 1e-4f; }
    void SetMaximumDeltaTime(float seconds) { maximumDeltaTime_ = seconds > 0 ? seconds : 0.25f; }

  private:
    friend class World;
    double time_ = 0;
    double unscaledTime_ = 0;
    double fixedTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float maximumDeltaTime_ = 0.25f;
    float timeScale_ = 1;
    std::uint64_t frameCount_ = 0;
    std::uint64_t fixedStepCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace qr
