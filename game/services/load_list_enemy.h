// LoadListEnemy: the rivals to beat in the next run (the "rivals to beat" service). Before every run
// (Modules::ResetGame) it posts the best score and then loads the country list; every player at or above
// the player's best score becomes a rival, in the server's order, so the last one is the closest. The
// run's rival panel (PageMainGame) shows the last rival and the track streamer moves on to the one before
// whenever the score passes the one shown.
//
// Each call starts over: the previous run's post and list are abandoned, so menus opened and closed
// again and again never pile up requests. Rivals from friends (Settings::countryEnemy 0) come from the
// social service, which is not built yet: the lists then stay empty.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "game/state/rivals_service.h"

namespace qr {

class LoadListEnemy : public Component, public IRivals {
  public:
    // The post of this loader finished (Done, or no device identifier).
    bool statusPost = false;

    void CallStart() override;
    void OnDestroy() override;

    // Fills Modules::social's three rival lists from a country list reply (cleared first). A score that is
    // not a decimal integer ends the list at that row.
    static void SetRivals(std::string_view reply);

  private:
    Routine LoadRivals();
    std::string reply_;
};

}  // namespace qr
