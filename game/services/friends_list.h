// FriendsList: the friends' scores as a list a page hosts (the results page's friends tab, the friends
// box): the player and every friend, best score first, from the social service. The block and rows are the
// leaderboard's look (LeaderboardList): a block from `blockTemplate` whose child "Content" holds the first
// row "Item", further rows copies of `rowTemplate` stacked `rowHeight` apart, odd rows in the line colour;
// a row's "Name" shows the name up to its first space, "Score" the score, "Index" its place, and "Avatar"
// the profile's picture once it has arrived.
//
// While the player has no profile, `panelLogin` shows instead (the way to the profile box); while no list
// has come, `panelLoading`. A block stays until the next good reply replaces it; one load runs at a time.
// A log-in made while the list shows (in the profile box over its host) loads the list at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/services/social_scores.h"

namespace qr {

class GameObject;
namespace ui {
class Image;
}

class FriendsList : public Component {
  public:
    // The most rows asked for (the list the game has always shown).
    static constexpr int kLimit = 30;

    std::string blockTemplate;
    std::string rowTemplate;
    Ref<GameObject> panelLoading;
    Ref<GameObject> panelLogin;
    Vec3 pointList;
    float rowHeight = 64;
    Color colorListLine{0.921569f, 0.921569f, 0.921569f, 1};

    void Awake() override;
    void Update() override;
    void OnDisable() override { loading_ = false; }  // its routine ended with it

    // Shows the login panel or the loading panel as the state is now.
    void ShowState();
    // Loads the list (when logged in and no load runs).
    void StartLoad();
    // Builds the list from a friends' scores reply; a reply without entries keeps the old block.
    void SetReply(std::string_view reply);

    bool loading() const { return loading_; }
    GameObject* block() const { return block_.Get(); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    GameObject* Row(int position) const;
    const std::vector<SocialScoreEntry>& entries() const { return entries_; }

  private:
    Routine Load();
    void FetchAvatar(const std::string& id, Ref<ui::Image> image);

    Ref<GameObject> block_;
    std::vector<Ref<GameObject>> rows_;
    std::vector<SocialScoreEntry> entries_;
    int generation_ = 0;
    bool loading_ = false;
    bool shownLoggedIn_ = false;  // the log-in state ShowState last showed
};

}  // namespace qr
