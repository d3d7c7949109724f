// LoadListEnemy: the rivals to beat in the next run (the "rivals to beat" service). Before every run
// (Modules::ResetGame) it posts the best score and then loads the country list; every player at or above
// the player's best score becomes a rival, in the server's order, so the last one is the closest. The
// run's rival panel (PageMainGame) shows the last rival and the track streamer moves on to the one before
// whenever the score passes the one shown.
//
// Each call starts over: the previous run's post and list are abandoned, so menus opened and closed
// again and again never pile up requests. Rivals from friends (Settings::countryEnemy 0) come from the
// social service once the player has a profile: the same score post to the score server (the only place
// the game keeps scores), then the friends' scores, every friend at or above the best score a rival, by
// the first word of the name.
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
    // The same from a friends' scores reply (the social service's JSON).
    static void SetFriendRivals(std::string_view reply);

  private:
    Routine LoadRivals();
    Routine LoadFriendRivals();
    std::string reply_;
};

}  // namespace qr
