// ADController: the bridge to the application that hosts the game, as the desktop plays that part. Every
// call writes its fixed log line first, then: the pause and plain adverts show the game's own house card
// (never in the way, and off with a setting); quit opens the game's quit dialog, whose confirmation ends the
// application; the privacy policy and customer-service pages open in the browser at their configured
// addresses; a rewarded video is the in-game video card. The scene provides it as the host-calls service.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/host_calls.h"

namespace qr {

class GameObject;

class ADController : public Component, public IHostCalls {
  public:
    Ref<GameObject> houseCard;  // carries a HouseCard
    Ref<GameObject> videoCard;  // carries a VideoCard
    Ref<GameObject> quitBox;    // carries a MessageQuit

    void OnDestroy() override;

    void ChaPing() override;
    void OnPanelCha() override;
    void QuitM() override;
    void KeFu() override;
    void YinSi() override;
    void GameVideo() override;
    void QuitCallBack() override;

  private:
    void ShowHouseCard();
};

}  // namespace qr
