// Keyframed curves of one to four floats (a value, a vector, a quaternion), sampled without allocation.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/anim/easing.h"

namespace qr {

enum class Interpolation : std::uint8_t {
    Linear,  // straight between keys (quaternions: normalised lerp along the short way)
    Smooth,  // cubic Hermite through the keys; flat at the first and last key
    Step,    // holds each key's value until the next key
};

// One key of a curve built in code: clip.Position("Body", {{0, a}, {0.2f, b, Ease::OutBack}}).
template <class T>
struct Keyframe {
    Keyframe(float time_, T value_, Ease ease_ = Ease::Linear) : time(time_), value(value_), ease(ease_) {}
    float time;  // seconds from the clip's start
    T value;
    Ease ease;  // shapes the segment that arrives at this key (ignored on the first key)
};

class KeyCurve {
  public:
    static constexpr int kMaxComponents = 4;

    KeyCurve() = default;
    // quaternion: keys are flipped onto one hemisphere so each segment takes the short way round.
    KeyCurve(int components, Interpolation interpolation, bool quaternion = false);

    void AddKey(float time, const float* values, Ease ease);
    // Sorts the keys (equal times keep their order: the later one wins from that time on) and computes the
    // smooth tangents. Call after the last AddKey; the clip builder does.
    void Finish();

    // Writes `components()` floats. Before the first key the first value holds, after the last the last.
    void Evaluate(float time, float* out) const;

    int components() const { return components_; }
    Interpolation interpolation() const { return interpolation_; }
    bool empty() const { return keys_.empty(); }
    std::size_t keyCount() const { return keys_.size(); }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    // The last key's values (tween builders chain from it).
    const float* lastValue() const { return keys_.empty() ? nullptr : keys_.back().value.data(); }

  private:
    struct Key {
        float time = 0;
        std::array<float, kMaxComponents> value{};
        std::array<float, kMaxComponents> tangent{};  // per second, for Smooth
        Ease ease = Ease::Linear;
    };

    std::vector<Key> keys_;
    int components_ = 1;
    Interpolation interpolation_ = Interpolation::Linear;
    bool quaternion_ = false;
};

}  // namespace qr
