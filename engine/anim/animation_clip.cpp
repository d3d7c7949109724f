/*
 * Builds a clip's tracks, each a curve of keys for one channel of one path. The typed methods
 * flatten vectors, quaternions and floats into plain float arrays and pass them to one of two
 * routines: AddKeys replaces whatever the track held, while AddTween appends to it, so tweens of
 * one value can be chained. Both finish the curve and recompute the keyed length, and they return
 * the clip so that calls can be strung together.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>
#include <utility>

namespace qr {

namespace {

// The default covers position, scale and Euler rotation. The result must match what ToFloats
// writes for the channel, as both describe the same key.
int ComponentsOf(ClipChannel channel) {
    switch (channel) {
        case ClipChannel::Rotation:
            return 4;
        case ClipChannel::Float:
            return 1;
        default:
            return 3;
    }
}

void ToFloats(Vec3 v, float* out) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}
// Normalized here, so callers may pass quaternions of other lengths and the curve still gets unit
// ones.
void ToFloats(Quat q, float* out) {
    q = q.Normalized();
    out[0] = q.x;
    out[1] = q.y;
    out[2] = q.z;
    out[3] = q.w;
}
void ToFloats(float f, float* out) {
    out[0] = f;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, WrapMode wrapMode)
    : name_(std::move(name)), wrapMode_(wrapMode) {}

// Any negative value is stored as -1, while zero is kept as a length in its own right.
AnimationClip& AnimationClip::SetLength(float seconds) {
    explicitLength_ = seconds >= 0 ? seconds : -1;
    return *this;
}

AnimationClip& AnimationClip::SetWrapMode(WrapMode mode) {
    wrapMode_ = mode;
    return *this;
}

// A track is identified by channel, path and float name together, so Rotation and EulerRotation on
// one path are two separate tracks. With replace false, a track that exists keeps its keys and its
// interpolation, and the argument passed here is ignored.
ClipTrack& AnimationClip::TrackFor(std::string path, ClipChannel channel, std::string floatName,
                                   Interpolation interpolation, bool replace) {
    for (ClipTrack& track : tracks_) {
        if (track.channel != channel || track.path != path || track.floatName != floatName) continue;
        if (replace)
            track.curve = KeyCurve(ComponentsOf(channel), interpolation, channel == ClipChannel::Rotation);
        return track;
    }
    ClipTrack& track = tracks_.emplace_back();
    track.path = std::move(path);
    track.channel = channel;
    track.floatName = std::move(floatName);
    track.curve = KeyCurve(ComponentsOf(channel), interpolation, channel == ClipChannel::Rotation);
    return track;
}

void AnimationClip::Finished(ClipTrack& track) {
    track.curve.Finish();
    keyedLength_ = 0;
    for (const ClipTrack& t : tracks_)
        keyedLength_ = std::max(keyedLength_, t.curve.endTime());
}

// Sets the whole track at once: a second call for the same target drops the earlier keys, those
// from tweens included. A count of zero leaves the track in place with an empty curve.
template <class T>
AnimationClip& AnimationClip::AddKeys(std::string path, ClipChannel channel, std::string floatName,
                                      const Keyframe<T>* keys, std::size_t count,
                                      Interpolation interpolation) {
    ClipTrack& track = TrackFor(std::move(path), channel, std::move(floatName), interpolation, true);
    // Sized for the widest channel, so one buffer serves every value type; ToFloats is picked by
    // the type of the key's value and overwrites the components in use.
    float values[KeyCurve::kMaxComponents] = {};
    for (std::size_t i = 0; i < count; ++i) {
        ToFloats(keys[i].value, values);
        track.curve.AddKey(keys[i].time, values, keys[i].ease);
    }
    Finished(track);
    return *this;
}

// The list and vector forms of each method lead to the same call and differ only in where the keys
// are read from.
AnimationClip& AnimationClip::Position(std::string path, std::initializer_list<Keyframe<Vec3>> keys,
                                       Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::Position, {}, keys.begin(), keys.size(), interpolation);
}
AnimationClip& AnimationClip::Position(std::string path, const std::vector<Keyframe<Vec3>>& keys,
                                       Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::Position, {}, keys.data(), keys.size(), interpolation);
}
AnimationClip& AnimationClip::Rotation(std::string path, std::initializer_list<Keyframe<Quat>> keys,
                                       Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::Rotation, {}, keys.begin(), keys.size(), interpolation);
}
AnimationClip& AnimationClip::Rotation(std::string path, const std::vector<Keyframe<Quat>>& keys,
                                       Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::Rotation, {}, keys.data(), keys.size(), interpolation);
}
// The angles stay three plain numbers and don't pass through a quaternion, so 0 and 360 remain
// different key values.
AnimationClip& AnimationClip::EulerRotation(std::string path, std::initializer_list<Keyframe<Vec3>> keys,
                                            Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::EulerRotation, {}, keys.begin(), keys.size(), interpolation);
}
AnimationClip& AnimationClip::EulerRotation(std::string path, const std::vector<Keyframe<Vec3>>& keys,
                                            Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::EulerRotation, {}, keys.data(), keys.size(), interpolation);
}
AnimationClip& AnimationClip::Scale(std::string path, std::initializer_list<Keyframe<Vec3>> keys,
                                    Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::Scale, {}, keys.begin(), keys.size(), interpolation);
}
AnimationClip& AnimationClip::Scale(std::string path, const std::vector<Keyframe<Vec3>>& keys,
                                    Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::Scale, {}, keys.data(), keys.size(), interpolation);
}
// The float name is part of the track's identity, so one path can carry several floats side by
// side.
AnimationClip& AnimationClip::Float(std::string path, std::string floatName,
                                    std::initializer_list<Keyframe<float>> keys,
                                    Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::Float, std::move(floatName), keys.begin(), keys.size(),
                   interpolation);
}
AnimationClip& AnimationClip::Float(std::string path, std::string floatName,
                                    const std::vector<Keyframe<float>>& keys, Interpolation interpolation) {
    return AddKeys(std::move(path), ClipChannel::Float, std::move(floatName), keys.data(), keys.size(),
                   interpolation);
}

// Appends one tween to the track. The delay counts from the start of the clip, not from the end of
// the previous tween. For example, 0 to 1 over 1 s, then 1 to 2 over 1 s with a delay of 3, gives
// the keys 0 at 0 s, 1 at 1 s, 1 at 3 s and 2 at 4 s.
AnimationClip& AnimationClip::AddTween(std::string path, ClipChannel channel, std::string floatName,
                                       const float* from, const float* to, float duration, Ease ease,
                                       float delay) {
    ClipTrack& track = TrackFor(std::move(path), channel, std::move(floatName), Interpolation::Linear, false);
    const int n = track.curve.components();
    // Negative times count as zero. A duration of zero puts the start and end keys at the same
    // time, which makes a jump.
    delay = std::max(delay, 0.0f);
    duration = std::max(duration, 0.0f);
    // Without this key the curve would drift from the earlier end value towards the new start
    // during the gap. A first tween has no value to hold, so its track begins at the delay.
    if (const float* last = track.curve.lastValue(); last && track.curve.endTime() < delay) {
        // An earlier tween of this value holds its end until this one starts.
        float hold[KeyCurve::kMaxComponents];
        // Copied out, because last may point into the curve's own storage, which AddKey can move.
        std::copy(last, last + n, hold);
        track.curve.AddKey(delay, hold, Ease::Linear);
    }
    // The start key is left out when the curve already ends there with the same value (a chained tween).
    bool chained = false;
    // Asked again, since the hold key above may have moved the curve's end to the delay. If the
    // held value differs from the new start, both keys stay at that time and the value jumps
    // there.
    if (const float* last = track.curve.lastValue(); last && track.curve.endTime() == delay)
        chained = std::equal(last, last + n, from);
    if (!chained) track.curve.AddKey(delay, from, Ease::Linear);
    // The ease goes on the end key, so it shapes the stretch leading up to it; the hold and start
    // keys are linear.
    track.curve.AddKey(delay + duration, to, ease);
    Finished(track);
    return *this;
}

// The arrays live only for this call, which is enough because AddTween has added its keys by the
// time it returns.
AnimationClip& AnimationClip::TweenPosition(std::string path, Vec3 from, Vec3 to, float duration, Ease ease,
                                            float delay) {
    float a[3], b[3];
    ToFloats(from, a);
    ToFloats(to, b);
    return AddTween(std::move(path), ClipChannel::Position, {}, a, b, duration, ease, delay);
}

AnimationClip& AnimationClip::TweenScale(std::string path, Vec3 from, Vec3 to, float duration, Ease ease,
                                         float delay) {
    float a[3], b[3];
    ToFloats(from, a);
    ToFloats(to, b);
    return AddTween(std::move(path), ClipChannel::Scale, {}, a, b, duration, ease, delay);
}

// Degrees are keyed as given, so a tween from 0 to 720 keeps both turns.
AnimationClip& AnimationClip::TweenEulerRotation(std::string path, Vec3 fromDegrees, Vec3 toDegrees,
                                                 float duration, Ease ease, float delay) {
    float a[3], b[3];
    ToFloats(fromDegrees, a);
    ToFloats(toDegrees, b);
    return AddTween(std::move(path), ClipChannel::EulerRotation, {}, a, b, duration, ease, delay);
}

// A float channel has one component, so the addresses of the two parameters serve as arrays of
// length one.
AnimationClip& AnimationClip::TweenFloat(std::string path, std::string floatName, float from, float to,
                                         float duration, Ease ease, float delay) {
    return AddTween(std::move(path), ClipChannel::Float, std::move(floatName), &from, &to, duration, ease,
                    delay);
}

}  // namespace qr
