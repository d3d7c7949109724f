// HuanpiAni: for a character whose body is driven by a state-machine animator rather than the clip
// player. Every clip the hero plays is mirrored here by name, so the animator needs one state per clip.
#pragma once

#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class HuanpiAni : public Component {
  public:
    Ref<Animator> ani;  // the animator on the same object, taken when the component is created

    void Awake() override;
    // Starts the animator state named like the clip (nothing when there is no animator or no such state).
    void ChangeAni(std::string_view name);
};

}  // namespace qr
