// LeaderboardList: one score list of a results page (country, world or multiplayer), as a component the
// page hosts on the list's container. It loads its list from the score server and builds it as a block of
// rows made from `blockTemplate`: the block has a child "Content" holding one row "Item", and every row
// has the children "Avatar" (image), "Name", "Score" and "Index" (texts). The first row is the template's
// own "Item", every further one a copy under "Content", stacked `rowHeight` apart; odd rows get the line
// colour. The rank shown is the reply line's number; each row's picture is fetched (only while the list is
// shown) into the list's avatar cache at the row's own position.
//
// A block, once built, stays until the next good reply replaces it; the loading panel shows only while the
// list has never loaded or after an empty ("null") reply. One load runs at a time: asking again while one
// runs does nothing, and pictures that arrive for a block already replaced are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/services/score_client.h"

namespace qr {

class GameObject;
namespace ui {
class Image;
class Text;
}  // namespace ui

class LeaderboardList : public Component {
  public:
    ScoreList list = ScoreList::country;
    std::string blockTemplate;  // the list block's template (with "Content" and its first row "Item")
    std::string rowTemplate;    // the template of every further row (the same look as "Item")
    Ref<GameObject> panelLoading;
    Vec3 pointList;        // local position of a built block
    float rowHeight = 64;  // canvas units between rows
    Color colorListLine{0.921569f, 0.921569f, 0.921569f, 1};
    // The player's own row (each optional): picture, name, best score and rank in this list ("" when the
    // player is not in it).
    Ref<ui::Image> fbAvatar;
    Ref<ui::Text> fbName, fbScore, fbIndex;

    void Awake() override;
    void OnDisable() override { loading_ = false; }  // its routine ended with it

    // The page's opening: the loading panel while no block exists, else the old block stays shown.
    void ShowState();
    // Starts loading the list, unless a load is already running.
    void StartLoad();
    // Builds the list from a reply ("null" or nothing: the loading panel, the old block kept).
    void SetReply(std::string_view reply);

    bool loading() const { return loading_; }
    GameObject* block() const { return block_.Get(); }
    int RowCount() const { return static_cast<int>(rows_.size()); }
    GameObject* Row(int position) const;
    // The sprite of each row's picture by the row's position ("" until it has arrived).
    const std::vector<std::string>& avatarCache() const { return listAvatar_; }

  private:
    Routine Load();
    void ShowOwnRow(int rank);
    void FetchAvatar(int position, const std::string& url, Ref<ui::Image> image);

    Ref<GameObject> block_;
    std::vector<Ref<GameObject>> rows_;
    std::vector<std::string> listAvatar_;
    std::string reply_;
    int generation_ = 0;  // counts blocks built; a picture for an older one is dropped
    bool loading_ = false;
};

// LeaderboardPoller: what a results page does with its lists when it opens (CallStart): shows each list's
// state, posts the best score (statusPost cleared first), and once the post has finished loads the
// country and multiplayer lists (and the world list when `loadWorld`). A failed post leaves the lists
// loading and the poller asking every second while the page is shown.
class LeaderboardPoller : public Component {
  public:
    bool statusPost = false;
    Ref<LeaderboardList> listCountry, listWorld, listMultiplayer;
    bool loadWorld = false;

    void CallStart();

  private:
    Routine PostScoreWorld();
};

}  // namespace qr
