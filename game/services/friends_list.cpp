/*
 * Keeps the list in step with the log-in state and builds its rows from a scores reply. Update
 * notices a changed log-in and calls StartLoad, which sets the panels and, if a load may run,
 * starts Load; that waits frame by frame and passes a good reply to SetReply. SetReply replaces
 * the block and asks for the rows' pictures, and generation_ ties those late answers to the list
 * they were meant for.
 */
#include "game/services/friends_list.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/avatar_pictures.h"
#include "game/services/list_rows.h"
#include "game/state/modules.h"
#include "game/state/outside_text.h"
#include "game/state/social_service.h"

namespace qr {

using list_rows::ChildNamed;
using list_rows::ComponentOf;
using list_rows::PlaceRow;
using list_rows::SetShown;

void FriendsList::Awake() {
    // Replaces whatever the field held with the tuning value.
    colorListLine = Modules::tuning.colorListLine;
}

GameObject* FriendsList::Row(int position) const {
    if (position < 0 || position >= RowCount()) return nullptr;
    return rows_[static_cast<std::size_t>(position)].Get();
}

void FriendsList::Update() {
    if (Modules::Service<ISocial>().IsLoggedIn() != shownLoggedIn_) StartLoad();
}

// Recording the state here is what stops Update from calling StartLoad again each frame. On
// log-out the block is only hidden, so it can show again at the next log-in.
void FriendsList::ShowState() {
    const bool loggedIn = Modules::Service<ISocial>().IsLoggedIn();
    shownLoggedIn_ = loggedIn;
    SetShown(panelLogin, !loggedIn);
    SetShown(panelLoading, loggedIn && !block_);
    if (GameObject* b = block_.Get()) b->SetActive(loggedIn);
}

void FriendsList::StartLoad() {
    ShowState();
    if (loading_ || !isActiveAndEnabled() || !Modules::Service<ISocial>().IsLoggedIn()) return;
    // Set before the routine starts, so a Load that ended inside StartCoroutine would not be left
    // marked as running.
    loading_ = true;
    if (StartCoroutine(Load()).IsNull()) loading_ = false;
}

Routine FriendsList::Load() {
    SocialCallPtr call = Modules::Service<ISocial>().GetScores(kLimit);
    while (!call->IsDone())
        co_await NextFrame{};
    // Cleared on failure too, so StartLoad can try again.
    loading_ = false;
    if (call->Succeeded()) SetReply(call->text);
}

void FriendsList::SetReply(std::string_view reply) {
    std::vector<SocialScoreEntry> entries = DeserializeScores(reply);
    if (entries.empty()) return;  // the old block, or the loading panel, stays
    World& w = world();
    ++generation_;
    if (GameObject* old = block_.Get()) w.Destroy(old);
    block_ = nullptr;
    rows_.clear();
    entries_ = std::move(entries);
    GameObject* block = blockTemplate.empty() ? nullptr : w.Instantiate(blockTemplate, transform());
    if (!block) return;
    block_ = block;
    block->transform()->SetLocalPosition(pointList);
    GameObject* content = ChildNamed(block, "Content");
    GameObject* first = ChildNamed(content, "Item");
    if (!content || !first) return;
    const bool shown = isActiveAndEnabled();
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const SocialScoreEntry& entry = entries_[i];
        const int position = static_cast<int>(i);
        GameObject* item = position == 0 ? first : w.Instantiate(rowTemplate, content->transform());
        // Stopping here keeps rows_[i] matched to entries_[i]; the rows made so far stay.
        if (!item) break;
        rows_.emplace_back(item);
        PlaceRow(*item, position, rowHeight);
        if (position % 2 == 1)
            if (auto* background = item->GetComponent<ui::Image>()) background->color = colorListLine;
        // Another player's name: shown as typed, never read as colour tags.
        if (auto* name = ComponentOf<ui::Text>(item, "Name"))
            ShowOutsideText(*name, FirstNameOf(entry.userName));
        if (auto* score = ComponentOf<ui::Text>(item, "Score")) score->SetText(std::to_string(entry.score));
        if (auto* index = ComponentOf<ui::Text>(item, "Index")) index->SetText(std::to_string(position + 1));
        if (shown) FetchAvatar(entry.userId, ComponentOf<ui::Image>(item, "Avatar"));
    }
    // Sized by the rows made, not the entries: 30 rows of 64 give 1920.
    if (auto* rect = content->GetComponent<ui::RectTransform>())
        rect->sizeDelta.y = static_cast<float>(rows_.size()) * rowHeight;
    SetShown(panelLoading, false);
}

// Refs are captured instead of pointers, since the list or the row may be gone when the answer
// comes. A refused or failed fetch leaves the row's image as it is.
void FriendsList::FetchAvatar(const std::string& id, Ref<ui::Image> image) {
    const int generation = generation_;
    Ref<FriendsList> self(this);
    world().System<AvatarPictures>().Fetch(ProfilePictureAddress(id),
                                           [self, generation, image](const std::string& sprite) {
                                               FriendsList* owner = self.Get();
                                               if (!owner || owner->generation_ != generation)
                                                   return;  // a list already replaced
                                               if (ui::Image* picture = image.Get()) picture->sprite = sprite;
                                           });
}

}  // namespace qr
