// MessageBuyKeys: the box the save-me offer opens when the player asks for a revival without enough keys.
// It shows the keys needed and owned; apply tries the revival again, cancel ends the run.
#pragma once

#include "engine/core/ref.h"
#include "game/core/pages_api.h"

namespace qr {

class MessageBuyKeys : public IMessageBuyKeys {
  public:
    // The main screen that shows the two key counters (set by the scene).
    Ref<PageMainGame> pageMainGame;

    void StartShowMessage() override;
    void ButtonApply();
    void ButtonCancel();

  private:
    // The first-time bonus when still due, otherwise game over.
    static void EndRun();
};

}  // namespace qr
