// ClipBinding: one clip resolved against one object tree. Paths are looked up once when binding; sampling
// then writes straight to the bound transforms and float targets, with no strings and no allocation.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

// Implemented by a component that takes a clip's named floats (a canvas group's alpha, an image's fill).
// A clip's Float track on path P calls the first such component on the object at P.
class AnimatedFloatTarget {
  public:
    virtual ~AnimatedFloatTarget() = default;
    virtual void SetAnimatedFloat(std::string_view name, float value) = 0;
};

// A per-object setter for a float name, set up once (Animation/Animator::SetFloatSetter). It wins over an
// AnimatedFloatTarget for every track of that name, whatever its path.
struct FloatSetterEntry {
    std::string name;
    std::function<void(float)> setter;
};

class ClipBinding {
  public:
    // Resolves every track of `clip` under `root`. Tracks whose path or float target is missing are
    // skipped (a character without that part simply does not move it).
    void Bind(const AnimationClip& clip, GameObject& root, const std::vector<FloatSetterEntry>& setters);
    // Makes room for binding `clip` now (when the clip is added, as the object is built), so the first
    // play of the clip, mid-run, allocates nothing.
    void Reserve(const AnimationClip& clip) { tracks_.reserve(clip.tracks().size()); }
    void Clear();
    bool isBound() const { return bound_; }

    // Samples every track at `time` (seconds into the clip, already wrapped) and writes it.
    void Apply(float time);
    // Remembers what the bound tracks hold now, so ApplyBlended can fade from it.
    void CaptureCurrent();
    // Writes snapshot → clip pose by `weight` (0..1); floats take the clip value (they cannot be read back).
    void ApplyBlended(float time, float weight);

  private:
    struct Bound {
        const ClipTrack* track = nullptr;
        Ref<GameObject> target;
        Ref<Component> floatOwner;  // keeps floatTarget honest across frames
        AnimatedFloatTarget* floatTarget = nullptr;
        const std::function<void(float)>* setter = nullptr;
        std::array<float, KeyCurve::kMaxComponents> snapshot{};
    };
    void Write(Bound& bound, const float* values);

    std::vector<Bound> tracks_;
    bool bound_ = false;
};

}  // namespace qr
