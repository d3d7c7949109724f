// MainScreenLink: the main screen as the pages reach it (the "main screen" service): it passes their
// resets, tap checks and key counter updates to the scene's PageMainGame. It sits beside the main screen
// and withdraws itself when destroyed.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/state/pages.h"

namespace qr {

class PageMainGame;

class MainScreenLink : public Component, public IMainScreen {
  public:
    Ref<PageMainGame> page;

    void OnDestroy() override;
    void ResetGame() override;
    void CheckTapNow() override;
    void UpdateKeys() override;
};

}  // namespace qr
