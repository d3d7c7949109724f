// AnimationClip: keyframed local placement (and named float values) of an object and its named children,
// built in code and shared by every character that plays it (hold it as ClipPtr, never copy it per object).
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/easing.h"
#include "engine/anim/key_curve.h"
#include "engine/core/math.h"

namespace qr {

// What happens when the play head reaches the end of a clip.
enum class WrapMode : std::uint8_t {
    Default,       // take the player's default (and Once when that is Default too)
    Once,          // stop at the end and hold the last frame; the player reports not playing
    Loop,          // start again from the beginning
    PingPong,      // run backwards to the start, then forwards again
    ClampForever,  // hold the last frame and keep reporting playing
};

enum class ClipChannel : std::uint8_t {
    Position,       // local position
    Rotation,       // local rotation from quaternion keys
    EulerRotation,  // local rotation from Euler angle keys in degrees (interpolated as angles)
    Scale,          // local scale
    Float,          // a named float (alpha, fill...) handed to a setter or an AnimatedFloatTarget
};

struct ClipTrack {
    std::string path;  // "" is the animated object itself; "Body/ArmL" a path of children under it
    ClipChannel channel = ClipChannel::Position;
    std::string floatName;  // Float tracks only, e.g. "alpha"
    KeyCurve curve;
};

class AnimationClip {
  public:
    explicit AnimationClip(std::string name, WrapMode wrapMode = WrapMode::Default);

    const std::string& name() const { return name_; }
    // The explicit length when one was set, otherwise the time of the last key of any track.
    float length() const { return explicitLength_ >= 0 ? explicitLength_ : keyedLength_; }
    WrapMode wrapMode() const { return wrapMode_; }
    const std::vector<ClipTrack>& tracks() const { return tracks_; }

    AnimationClip& SetLength(float seconds);
    AnimationClip& SetWrapMode(WrapMode mode);

    // Keyed tracks. Keys may come in any order. Adding a second track for the same path and channel
    // replaces the first.
    AnimationClip& Position(std::string path, std::initializer_list<Keyframe<Vec3>> keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Position(std::string path, const std::vector<Keyframe<Vec3>>& keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Rotation(std::string path, std::initializer_list<Keyframe<Quat>> keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Rotation(std::string path, const std::vector<Keyframe<Quat>>& keys,
                            Interpolation interpolation = Interpolation::Linear);
    AnimationClip& EulerRotation(std::string path, std::initializer_list<Keyframe<Vec3>> keys,
                                 Interpolation interpolation = Interpolation::Linear);
    AnimationClip& EulerRotation(std::string path, const std::vector<Keyframe<Vec3>>& keys,
                                 Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Scale(std::string path, std::initializer_list<Keyframe<Vec3>> keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Scale(std::string path, const std::vector<Keyframe<Vec3>>& keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Float(std::string path, std::string floatName, std::initializer_list<Keyframe<float>> keys,
                         Interpolation interpolation = Interpolation::Linear);
    AnimationClip& Float(std::string path, std::string floatName, const std::vector<Keyframe<float>>& keys,
                         Interpolation interpolation = Interpolation::Linear);

    // Tweens: a from → to segment over [delay, delay + duration], appended to the track of that path and
    // channel, so consecutive tweens of one value chain into one curve (scale 0 → 1.1, then 1.1 → 1).
    AnimationClip& TweenPosition(std::string path, Vec3 from, Vec3 to, float duration,
                                 Ease ease = Ease::Linear, float delay = 0);
    AnimationClip& TweenScale(std::string path, Vec3 from, Vec3 to, float duration, Ease ease = Ease::Linear,
                              float delay = 0);
    AnimationClip& TweenEulerRotation(std::string path, Vec3 fromDegrees, Vec3 toDegrees, float duration,
                                      Ease ease = Ease::Linear, float delay = 0);
    AnimationClip& TweenFloat(std::string path, std::string floatName, float from, float to, float duration,
                              Ease ease = Ease::Linear, float delay = 0);
    AnimationClip& TweenAlpha(std::string path, float from, float to, float duration,
                              Ease ease = Ease::Linear, float delay = 0) {
        return TweenFloat(std::move(path), "alpha", from, to, duration, ease, delay);
    }

  private:
    ClipTrack& TrackFor(std::string path, ClipChannel channel, std::string floatName,
                        Interpolation interpolation, bool replace);
    template <class T>
    AnimationClip& AddKeys(std::string path, ClipChannel channel, std::string floatName,
                           const Keyframe<T>* keys, std::size_t count, Interpolation interpolation);
    AnimationClip& AddTween(std::string path, ClipChannel channel, std::string floatName, const float* from,
                            const float* to, float duration, Ease ease, float delay);
    void Finished(ClipTrack& track);

    std::string name_;
    WrapMode wrapMode_;
    float explicitLength_ = -1;
    float keyedLength_ = 0;
    std::vector<ClipTrack> tracks_;
};

using ClipPtr = std::shared_ptr<const AnimationClip>;

// A clip made and filled in one expression: MakeClip("Jump", WrapMode::Once, [](AnimationClip& c) { ... }).
template <class Build>
ClipPtr MakeClip(std::string name, WrapMode wrapMode, Build&& build) {
    auto clip = std::make_shared<AnimationClip>(std::move(name), wrapMode);
    build(*clip);
    return clip;
}

}  // namespace qr
