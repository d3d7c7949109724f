// BarrierController: an obstacle on the track (barrier, standing or moving train). It decides at each
// reset of its segment whether it is shown, moves toward the hero once within range when it is a moving
// train, warns once with horn and headlights, and hides itself once it is far enough behind the hero.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/sound_clips.h"

namespace qr {

class BarrierController : public Component {
  public:
    float lengthBarrier = 0;
    int percentShow = 100;
    // Movement per physics step per unit of game speed along z (negative: coming toward the hero).
    float speedMove = 0;
    Ref<GameObject> objectOther;
    float farMoreHide = 0;
    Ref<GameObject> listLights;
    AudioClipHandle audioHorn;
    int percentPlay = 100;
    float distancePlay = 70;
    bool statusPlay = false;
    bool startNow = false;

    void CallStart();
    void ResetBarrier() { startNow = false; }

    void FixedUpdate() override;
};

}  // namespace qr
