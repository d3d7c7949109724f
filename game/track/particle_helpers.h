// Three small components of the game's effects: RotateParticleSpeed turns the speed lines to the screen's
// shape, DestroyParticle plays a sound when an effect is made and removes it when the effect is over, and
// AutoDisableMe hides a stand-in (a waiting spinner) once the picture it waits for is there.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/sound_clips.h"

namespace qr {

namespace ui {
class Image;
}

class RotateParticleSpeed : public Component {
  public:
    // The yaw for a screen of this size: wider screens turn the lines less (-135 to -110 degrees).
    static float YawFor(int width, int height);
    void Update() override;
};

class DestroyParticle : public Component {
  public:
    std::vector<AudioClipHandle> listSound;  // one of these, drawn uniformly, when there are any
    AudioClipHandle sound;                   // otherwise this one
    float timeMore = 0;                      // removed this long after its effect is over; below 0: kept

    // The length of the object's effects (its particle systems and their children), seconds.
    float EffectDuration() const;
    void Start() override;

  private:
    void RemoveMe();
};

class AutoDisableMe : public Component {
  public:
    Ref<ui::Image> imageCheck;
    void FixedUpdate() override;
};

}  // namespace qr
