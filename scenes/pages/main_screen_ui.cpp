/*
 * Disabling records each follower's own active flag and then turns it off; enabling replays that
 * record and clears it, so an enable with no disable before it changes nothing.
 */
#include "scenes/pages/main_screen_ui.h"

#include "engine/core/game_object.h"

namespace qr::pages {

void MainScreenUi::OnDisable() {
    wasShown_.assign(followers.size(), false);
    for (std::size_t i = 0; i < followers.size(); ++i)
        if (GameObject* o = followers[i].Get()) {
            wasShown_[i] = o->activeSelf();
            o->SetActive(false);
        }
}

void MainScreenUi::OnEnable() {
    for (std::size_t i = 0; i < followers.size() && i < wasShown_.size(); ++i)
        if (GameObject* o = followers[i].Get()) o->SetActive(wasShown_[i]);
    wasShown_.clear();
}

}  // namespace qr::pages
