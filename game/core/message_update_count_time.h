// UpdateCountTime: the number copy of the resume countdown. Its own animation calls UpdateValueCount once
// per count step in real time; below 1 play resumes, the countdown dialog hides and the copy goes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

namespace ui {
class Text;
}

class UpdateCountTime : public Component {
  public:
    Ref<GameObject> parentMe;  // the countdown dialog to hide at the end
    int timeBegin = 3;
    Ref<ui::Text> myText;

    void Awake() override;
    // Shows timeBegin (the dialog sets it right after creating the copy).
    void ShowValue();
    void UpdateValueCount();

  private:
    bool done_ = false;
};

}  // namespace qr
