// PageHighScore: the new-best page between a run and the results. It counts the new best score up, walks
// the current character in from the side to its place, and on a tap (or the back key) goes on to the
// mystery-box page when boxes wait, else to the results page.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/pages.h"

namespace qr {

class GameObject;
namespace ui {
class Text;
}

class PageHighScore : public IPageHighScore {
  public:
    Ref<ui::Text> textHighScore, textTitleHighScore, textTapToContinue;
    Ref<GameObject> stage;  // where the character walks (under Modules::scene.containHighScore)
    Vec3 pointBeginHero, pointShowHero, angleBeginHero;  // in the stage's space; the angle in degrees
    Vec3 scaleHero{1, 1, 1};
    float speedMove = 3;  // units per second of the walk
    Ref<GameObject> myHero;

    void CallStart() override;
    void UpdateLanguages() override;
    void TapToContinue();
    void Update() override;

  private:
    bool arrived_ = false;
};

}  // namespace qr
