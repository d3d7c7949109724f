// VideoCard: the rewarded video on the desktop: a short in-game card with a progress bar that runs for
// HostSettings::videoSeconds of real time. Only a card watched to its end answers with
// IVideoRewards::GameVideoCallBack, which pays the reward; closing it earlier answers GameVideoDismissed and
// pays nothing. While it shows it covers the screen, so nothing beneath can be pressed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/settings_api.h"

namespace qr {

namespace ui {
class Image;
class Text;
}  // namespace ui

class VideoCard : public Component, public ILanguageCaptions {
  public:
    Ref<ui::Image> progress;  // fills as the video runs
    Ref<ui::Text> textTitle, textNote, textCount;
    float secondsAfterEnd = 1.0f;  // the "reward earned" line stays this long

    // Starts the card (the host call "GameVideo").
    void Play();
    // The card's close button: before the end it forfeits the reward.
    void ButtonCloseClick();
    // The title and the line (what to do, or that the reward was earned) in the current language.
    void UpdateLanguages() override;
    bool watching() const { return watching_; }

    void Update() override;

  private:
    void Finish();
    void Hide();
    bool watching_ = false;
    float elapsed_ = 0;
    float length_ = 5;
    float closeIn_ = -1;  // real seconds until the finished card hides; < 0 none
};

}  // namespace qr
