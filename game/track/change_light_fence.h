// ChangeLightFence: a signal light beside the track that cycles red → green → (yellow) → red at random
// intervals. The looks are material names; the drawn surface shows the current one.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace qr {

class ChangeLightFence : public Component {
  public:
    std::string lightRed;
    std::string lightGreen;
    std::string lightYellow;  // optional
    Vec2 timeChange{5, 10};
    bool lightRedNow = true;
    bool lightYellowNow = false;
    Ref<GameObject> surface;

    // The look now shown (empty until the first change).
    const std::string& currentLook() const { return currentLook_; }
    // Applies a look to the drawn surface; installed by the scene once meshes draw.
    static inline void (*applyLook)(GameObject& surface, const std::string& look) = nullptr;

    void Start() override;
    void ChangeLight();

  private:
    void Show(const std::string& look);
    void ScheduleNext();
    std::string currentLook_;
};

}  // namespace qr
