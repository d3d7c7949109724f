/*
 * Stores timed keys and samples a value between them. AddKey takes keys in any order; Finish then
 * sorts them, aligns quaternion signs and computes tangents, and must run before Evaluate, whose
 * binary search needs sorted times. Evaluate finds the segment around the time, eases the progress
 * through it and mixes the two keys' values.
 */
#include "engine/anim/key_curve.h"

#include <algorithm>

namespace qr {

KeyCurve::KeyCurve(int components, Interpolation interpolation, bool quaternion)
    : components_(std::clamp(components, 1, kMaxComponents)),
      interpolation_(interpolation),
      quaternion_(quaternion) {}

void KeyCurve::AddKey(float time, const float* values, Ease ease) {
    Key key;
    key.time = time;
    key.ease = ease;
    for (int c = 0; c < components_; ++c)
        key.value[c] = values[c];
    keys_.push_back(key);
}

void KeyCurve::Finish() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    // q and -q are the same rotation, so a key on the far side of its predecessor is negated.
    // Going forward matters: each key is compared with a neighbour whose sign is already settled.
    if (quaternion_) {
        for (std::size_t i = 1; i < keys_.size(); ++i) {
            float dot = 0;
            for (int c = 0; c < 4; ++c)
                dot += keys_[i].value[c] * keys_[i - 1].value[c];
            if (dot < 0)
                for (int c = 0; c < 4; ++c)
                    keys_[i].value[c] = -keys_[i].value[c];
        }
    }
    const std::size_t n = keys_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Key& key = keys_[i];
        key.tangent.fill(0.0f);
        if (i == 0 || i + 1 == n) continue;  // flat ends: a clip eases in and out of its first and last pose
        float span = keys_[i + 1].time - keys_[i - 1].time;
        // Neighbours at the same time leave the tangent flat instead of dividing by zero.
        if (span <= 0) continue;
        // The slope between the two neighbours: values 0, 4, 6 at times 0, 1, 3 give the middle
        // key (6 - 0) / 3 = 2 per second.
        for (int c = 0; c < components_; ++c)
            key.tangent[c] = (keys_[i + 1].value[c] - keys_[i - 1].value[c]) / span;
    }
}

void KeyCurve::Evaluate(float time, float* out) const {
    if (keys_.empty()) {
        for (int c = 0; c < components_; ++c)
            out[c] = 0;
        return;
    }
    // First key strictly after `time`: the segment is (next - 1, next).
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    if (next == keys_.begin()) {
        for (int c = 0; c < components_; ++c)
            out[c] = keys_.front().value[c];
        return;
    }
    if (next == keys_.end()) {
        for (int c = 0; c < components_; ++c)
            out[c] = keys_.back().value[c];
        return;
    }
    const Key& a = *(next - 1);
    const Key& b = *next;
    const float span = b.time - a.time;  // > 0: b.time > time >= a.time
    // Back and elastic eases can take u outside 0..1, so a Linear segment from 0 to 10 reaches
    // 10.8 at u = 1.08.
    float u = ApplyEase(b.ease, (time - a.time) / span);
    switch (interpolation_) {
        case Interpolation::Step:
            for (int c = 0; c < components_; ++c)
                out[c] = a.value[c];
            break;
        case Interpolation::Linear:
            for (int c = 0; c < components_; ++c)
                out[c] = a.value[c] + (b.value[c] - a.value[c]) * u;
            break;
        case Interpolation::Smooth: {
            const float u2 = u * u, u3 = u2 * u;
            // Hermite weights. Tangents are per second while u covers the whole segment, hence the
            // factor span below.
            const float h00 = 2 * u3 - 3 * u2 + 1, h10 = u3 - 2 * u2 + u, h01 = -2 * u3 + 3 * u2,
                        h11 = u3 - u2;
            for (int c = 0; c < components_; ++c)
                out[c] = h00 * a.value[c] + h10 * span * a.tangent[c] + h01 * b.value[c] +
                         h11 * span * b.tangent[c];
            break;
        }
    }
}

}  // namespace qr
