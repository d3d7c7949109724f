/*
 * Turns score list replies into rows on screen and decides when a list may load. Load waits for
 * the exchange and hands the text to SetReply, which replaces the block, its rows and the picture
 * cache together and raises generation_, so that a picture arriving late can be recognised as
 * outdated. The poller at the end drives up to three such lists: it shows their present state,
 * posts the score, and starts the loads after statusPost has turned true.
 */
#include "game/services/leaderboard_list.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/avatar_pictures.h"
#include "game/services/list_rows.h"
#include "game/services/score_rows.h"
#include "game/state/modules.h"

namespace qr {

using list_rows::ChildNamed;
using list_rows::ComponentOf;
using list_rows::PlaceRow;
using list_rows::SetShown;

namespace {

void SetText(ui::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

void LeaderboardList::Awake() {
    colorListLine = Modules::tuning.colorListLine;
}

GameObject* LeaderboardList::Row(int position) const {
    if (position < 0 || position >= RowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(position)].Get();
}

void LeaderboardList::ShowState() {
    SetShown(panelLoading, !block_);
    ShowOwnRow(0);
}

void LeaderboardList::StartLoad() {
    if (loading_ || !isActiveAndEnabled()) return;
    // Raised before the coroutine starts, so that if Load got to its end within the call, its own
    // reset would still come last. A null handle means nothing runs, and the flag has to drop
    // again or every later call would be refused.
    loading_ = true;
    if (StartCoroutine(Load()).IsNull()) loading_ = false;
}

// The reply goes into a member because LoadList writes through a reference after suspending. The
// flag falls before SetReply runs, so the list counts as idle while its rows are built.
Routine LeaderboardList::Load() {
    reply_.clear();
    co_await ScoreClient::LoadList(world(), list, reply_);
    loading_ = false;
    SetReply(reply_);
}

void LeaderboardList::SetReply(std::string_view reply) {
    std::vector<ScoreRow> rows;
    ParseScoreRows(reply, rows);
    if (rows.empty()) {
        // No data: the country and world lists go back to their loading panel; the race list shows
        // nothing new. An old block stays until a good reply replaces it.
        if (list != ScoreList::multiplayer) SetShown(panelLoading, true);
        return;
    }
    World& w = world();
    // Raised before the old block goes, so pictures still on their way for it fail the generation
    // test in FetchAvatar.
    ++generation_;
    if (GameObject* old = block_.Get()) w.Destroy(old);
    block_ = nullptr;
    rows_.clear();
    listAvatar_.clear();
    GameObject* block = blockTemplate.empty() ? nullptr : w.Instantiate(blockTemplate, transform());
    if (!block) return;
    block_ = block;
    block->transform()->SetLocalPosition(pointList);
    GameObject* content = ChildNamed(block, "Content");
    GameObject* first = ChildNamed(content, "Item");
    if (!content || !first) return;

    const bool shown = isActiveAndEnabled();
    int ownRank = 0;
    // Rounded the same way as the score in ScoreClient::PostForm, so a best of 123.4 is looked for
    // as 123, the number that was posted.
    const long long ownScore = Mathf::RoundToInt64(static_cast<double>(Modules::profile.totalScore));
    for (const ScoreRow& row : rows) {
        // Row and the picture cache index by position while both vectors grow by one entry per
        // pass, so the two agree as long as positions count up from 0.
        GameObject* item = row.position == 0 ? first : w.Instantiate(rowTemplate, content->transform());
        // Rows made so far are kept, and the content height below follows rows_.size(), so a list
        // cut short leaves no empty space.
        if (!item) break;
        rows_.emplace_back(item);
        PlaceRow(*item, row.position, rowHeight);
        if (row.position % 2 == 1)
            if (auto* background = item->GetComponent<ui::Image>()) background->color = colorListLine;
        SetText(ComponentOf<ui::Text>(item, "Name"), row.name);
        SetText(ComponentOf<ui::Text>(item, "Score"), row.score);
        SetText(ComponentOf<ui::Text>(item, "Index"), std::to_string(row.rank));
        // The slot has to exist before the fetch starts, since the callback drops a sprite whose
        // position lies outside the cache.
        listAvatar_.emplace_back();
        if (shown) FetchAvatar(row.position, row.avatar, ComponentOf<ui::Image>(item, "Avatar"));
        long long score = 0;
        // Name and score must both match, and the first match wins because ownRank is then no
        // longer 0. A rank of 0 means the player was not found.
        if (ownRank == 0 && row.name == Modules::social.fbName && ParseScoreValue(row.score, score) &&
            score == ownScore)
            ownRank = row.rank;
    }
    // Ten rows at the default height of 64 make the content 640 units high.
    if (auto* rect = content->GetComponent<ui::RectTransform>())
        rect->sizeDelta.y = static_cast<float>(rows_.size()) * rowHeight;
    SetShown(panelLoading, false);
    ShowOwnRow(ownRank);
}

// The answer may come after the list or the row is gone, so the callback holds Refs and tests each
// one on arrival. The generation is captured by value: a picture requested under 3 is ignored once
// the list stands at 4.
void LeaderboardList::FetchAvatar(int position, const std::string& url, Ref<ui::Image> image) {
    const int generation = generation_;
    Ref<LeaderboardList> self(this);
    world().System<AvatarPictures>().Fetch(url,
                                           [self, generation, position, image](const std::string& sprite) {
                                               LeaderboardList* owner = self.Get();
                                               if (!owner || owner->generation_ != generation)
                                                   return;  // meant for a list already replaced
                                               auto& cache = owner->listAvatar_;
                                               if (position >= 0 && position < static_cast<int>(cache.size()))
                                                   cache[static_cast<std::size_t>(position)] = sprite;
                                               if (ui::Image* picture = image.Get()) picture->sprite = sprite;
                                           });
}

void LeaderboardList::ShowOwnRow(int rank) {
    SetText(fbName.Get(), Modules::social.fbName);
    SetText(fbScore.Get(),
            std::to_string(Mathf::RoundToInt64(static_cast<double>(Modules::profile.totalScore))));
    SetText(fbIndex.Get(), rank > 0 ? std::to_string(rank) : std::string());
    if (ui::Image* avatar = fbAvatar.Get())
        avatar->sprite =
            Modules::social.fbMyAvatar.empty() ? Modules::scene.iconAvatarNull : Modules::social.fbMyAvatar;
}

// ---- the poller ----

void LeaderboardPoller::CallStart() {
    for (const Ref<LeaderboardList>* list : {&listCountry, &listWorld, &listMultiplayer})
        if (LeaderboardList* l = list->Get()) l->ShowState();
    // Stopped before the flag is cleared: an earlier PostScoreWorld writes statusPost through a
    // reference and could otherwise turn it true for this new opening.
    StopAllCoroutines();
    statusPost = false;
    if (isActiveAndEnabled()) StartCoroutine(PostScoreWorld());
}

Routine LeaderboardPoller::PostScoreWorld() {
    // With a server configured but no device identifier this also ends with true, so the lists
    // load although nothing was posted.
    co_await ScoreClient::PostScore(world(), statusPost);
    while (!statusPost)
        co_await WaitSeconds{1};
    if (LeaderboardList* l = listCountry.Get()) l->StartLoad();
    if (LeaderboardList* l = listMultiplayer.Get()) l->StartLoad();
    if (loadWorld)
        if (LeaderboardList* l = listWorld.Get()) l->StartLoad();
}

}  // namespace qr
