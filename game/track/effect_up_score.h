// EffectUpScore: counts a number text up to a new value over a few physics steps, swelling and tinting
// the text on the way up and settling back (used by the shop, characters and result pages).
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace qr {

class EffectUpScore : public Component {
  public:
    int timeEffect = 10;
    int runTime = 0;
    int timeHalfEffect = 5;
    Color colorEffect = Color(1, 0.92f, 0.016f, 1);  // yellow
    int addSizeFont = 5;
    Ref<ui::Text> text;
    bool mesEffect = false;
    Color oldColor = Color::White();
    float oldSize = 20;
    float stepScore = 0;
    Color stepColor = Color(0, 0, 0, 0);
    float stepSize = 0;
    bool runUp = true;
    float scoreNew = 0;
    float scoreRun = 0;

    void StartEffect(float score);

    void Start() override;
    void FixedUpdate() override;

  private:
    void Show(float value);
    Color colorNow_;
    float sizeNow_ = 20;
    bool firstHalfDone_ = false;
};

}  // namespace qr
