// The online race's dialog and panel as the main screen calls them: the opponent search the online button
// opens and the race panel that replaces the rival panel during a race. The race's components derive from
// them (game/race), so the main screen needs nothing of the race itself.
#pragma once

#include "engine/core/component.h"

namespace qr {

// The opponent search (the main screen's findOpponentsBox).
class IMessageFindOpponent : public Component {
  public:
    virtual void CallStart() = 0;
};

// The race panel with the opponent's live picture (Modules::scene.panelViewEnemy).
class IRunEffectViewEnemy : public Component {
  public:
    virtual void ResetView() = 0;
};

}  // namespace qr
