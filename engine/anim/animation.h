// Animation: the clip player. Holds named clip states, plays one by name (switching at once), and reports
// whether anything is still playing; a Once clip stops on its last frame and the pose stays there.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/clip_binding.h"

namespace qr {

class Animation;

// The playback state of one clip on one player: speed, time and wrap mode, set before or during play.
// Owned by its Animation; the pointer stays valid while the clip stays added.
class AnimationState {
  public:
    const std::string& name() const { return name_; }
    const ClipPtr& clip() const { return clip_; }
    float length() const { return clip_->length(); }
    // Playing (Once clips turn this off when they reach their end).
    bool enabled() const { return playing_; }

    float speed = 1;    // negative plays backwards
    float time = 0;     // seconds from the start; a loop's time keeps growing
    WrapMode wrapMode;  // starts as the clip's; Default takes the player's
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float value) { time = value * length(); }

  private:
    friend class Animation;
    AnimationState(std::string name, ClipPtr clip);

    std::string name_;
    ClipPtr clip_;
    ClipBinding binding_;
    bool playing_ = false;
    float fadeElapsed_ = 0;
    float fadeLength_ = 0;  // > 0 while fading in from the pose that was showing
};

enum class PlayMode : std::uint8_t {
    StopAll,     // every other clip stops (and rewinds)
    KeepOthers,  // others keep playing; where two clips drive one value the one played last wins
};

class Animation : public AnimationDriver {
  public:
    // Played when the object becomes active, if playAutomatically; added as a state on first use.
    ClipPtr clip;
    bool playAutomatically = true;
    // Used by states whose own and clip's wrap modes are Default (Once when this is Default too).
    WrapMode wrapMode = WrapMode::Default;
    bool useUnscaledTime = false;

    // Adds a clip under its own name or another; a clip added again under a taken name replaces it.
    AnimationState* AddClip(ClipPtr clip);
    AnimationState* AddClip(ClipPtr clip, std::string name);
    void RemoveClip(std::string_view name);
    int clipCount() const { return static_cast<int>(states_.size()); }

    // The state of a clip by name, or null.
    AnimationState* State(std::string_view name) const;

    // Starts the clip by name at its state's current time (a stopped clip has been rewound to 0).
    // A clip that is already playing goes on where it is. False when there is no such clip.
    bool Play(std::string_view name, PlayMode mode = PlayMode::StopAll);
    // Plays the default clip.
    bool Play();
    // As Play, but fades from the pose now showing to the clip's over fadeLength seconds.
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Stops (and rewinds) every clip, or one; the pose is left as it is.
    void Stop();
    void Stop(std::string_view name);

    bool isPlaying() const;
    bool IsPlaying(std::string_view name) const;

    // Writes the pose of the playing clips at their current times, without advancing.
    void Sample();
    // Looks the clips' paths up again (after parts were added to or removed from the object).
    void Rebind();
    // A setter for a float name used by the clips (e.g. "alpha"); set it up once, not per frame.
    void SetFloatSetter(std::string name, std::function<void(float)> setter);

    bool usesUnscaledTime() const override { return useUnscaledTime; }
    void Tick(float deltaSeconds) override;

  protected:
    void OnEnable() override;

  private:
    AnimationState* FindOrAddDefault(std::string_view name);
    WrapMode EffectiveWrap(const AnimationState& state) const;
    void Rewind(AnimationState& state);
    float SampleTime(AnimationState& state, bool advanced);

    std::vector<std::unique_ptr<AnimationState>> states_;
    std::vector<FloatSetterEntry> floatSetters_;
    bool autoPlayPending_ = false;
};

}  // namespace qr
