// The dialogs and panels the main screen opens, as it calls them: the pause box, the settings box, the
// rate box and the rival panel of an online race. Each dialog's component derives from one of these.
// The picture fetch and the pause advert are calls into services that install themselves.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace qr {

class PageMainGame;
namespace ui {
class Image;
}

class IMessagePauseGame : public Component {
  public:
    virtual void ShowMessageBox() = 0;
};

class IMessageSetting : public Component {
  public:
    virtual void StartShowMessage() = 0;
};

class IMessageRate : public Component {
  public:
    virtual void StartShowMessage() = 0;
};

// A button's enabled and disabled look (the pause button is disabled in an online race).
class IButtonStatus : public Component {
  public:
    virtual void Enable() = 0;
    virtual void Disable() = 0;
};

// The live picture of the opponent during an online race.
class IRunEffectViewEnemy : public Component {
  public:
    virtual void ResetView() = 0;
};

struct PagesApi {
    // Starts fetching the picture at `url` into `target` (the score-server client installs it).
    static inline void (*loadImage)(std::string_view url, Ref<ui::Image> target) = nullptr;
    // Sets every caption of the main screen in the current language (the localisation table installs it).
    static inline void (*changeAllLanguage)(PageMainGame& page) = nullptr;
    // The host's pause interstitial ("OnPanelCha").
    static inline void (*onPanelCha)() = nullptr;

    static void LoadImage(std::string_view url, Ref<ui::Image> target) {
        if (loadImage) loadImage(url, target);
    }
    static void ChangeAllLanguage(PageMainGame& page) {
        if (changeAllLanguage) changeAllLanguage(page);
    }
    static void OnPanelCha() {
        if (onPanelCha) onPanelCha();
    }
};

}  // namespace qr
