// CallAniRandom: a decoration that fires an animator trigger at random intervals (a character on a page
// that fidgets now and then), but only while it and the main game's container are on show.
#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class CallAniRandom : public Component {
  public:
    Ref<Animator> myAnimator;
    std::string nameTrigger = "TriPlay";
    Vec2 timeRandom{1, 5};  // seconds between two triggers, drawn uniformly in [x, y]

    void Start() override;
    void PlayAnimation();

  private:
    void ScheduleNext();
};

}  // namespace qr
