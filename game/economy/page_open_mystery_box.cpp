/*
 * Runs each box as a small state machine over openDone and allowTap. CallStart puts a closed box
 * on the stage, TapScene bursts it and schedules CreateItemBonus and AllowClickTap, and
 * CreateItemBonus settles the reward and shows it. The next tap goes back to CallStart while run
 * boxes remain, or leaves the page. The reward comes from DrawAndPay at the reveal, unless
 * OpenBoughtBox left one in bought_. lastReward_ keeps it so that UpdateLanguages can write its
 * name again.
 */
#include "game/economy/page_open_mystery_box.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/ui/text.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "game/state/video_rewards.h"

namespace qr {
namespace {

void SetText(const Ref<ui::Text>& text, std::string value, char role) {
    if (ui::Text* t = text.Get()) {
        t->fontRole = role;
        t->SetText(std::move(value));
    }
}

void Show(const Ref<ui::Text>& text, bool value) {
    if (ui::Text* t = text.Get()) t->gameObject()->SetActive(value);
}

}  // namespace

void PageOpenMysteryBox::UpdateCounters() {
    SetText(textKey, std::to_string(Modules::profile.totalKey), 'A');
    SetText(textCoin, std::to_string(Modules::profile.totalCoin), 'A');
}

// Clears each Ref too, so nothing of the previous box is still referred to when a template is
// empty and no new object takes its place. The burst effect is not in this list; its own
// two-second timer removes it.
void PageOpenMysteryBox::DestroyShown() {
    World& w = world();
    for (Ref<GameObject>* shown : {&mysteryBoxUse, &effectAuraUse, &itemBonus}) {
        if (GameObject* o = shown->Get()) w.Destroy(o);
        *shown = nullptr;
    }
}

// CancelInvoke comes first: a reveal still pending from an earlier opening would otherwise act on
// the new box. bought_ must not be cleared here, since OpenBoughtBox fills it before the page
// opens.
void PageOpenMysteryBox::CallStart() {
    CancelInvoke();
    openDone = false;
    allowTap = true;
    lastReward_.reset();
    UpdateCounters();
    SetText(textBox, std::to_string(Modules::run.totalMysteryBox), 'A');
    DestroyShown();
    World& w = world();
    Transform* stage = boxStage ? boxStage->transform() : transform()->parent();
    if (!mysteryBox.empty()) mysteryBoxUse = w.Instantiate(mysteryBox, stage);
    if (!effectAura.empty()) effectAuraUse = w.Instantiate(effectAura, stage);
    Show(textTitleItem, false);
    Show(textNoteItem, false);
    if (GameObject* plate = plateItem.Get()) plate->SetActive(false);
    UpdateLanguages();
}

// The kind is the index into listItemBonus, so the list's order must follow the enum. The pointer
// is good only while the list is unchanged.
const PageOpenMysteryBox::RewardTemplate* PageOpenMysteryBox::TemplateOf(const BoxReward& reward) const {
    const auto index = static_cast<std::size_t>(reward.kind);
    return index < listItemBonus.size() ? &listItemBonus[index] : nullptr;
}

// Without a template the kind's own number serves as the name row: with three templates, kind 4
// gives row 4.
int PageOpenMysteryBox::IndexInfoOf(const BoxReward& reward) const {
    const RewardTemplate* shown = TemplateOf(reward);
    return shown ? shown->info.indexInfo : static_cast<int>(reward.kind);
}

// Before the reveal only the status line is written. CreateItemBonus therefore sets lastReward_
// and openDone before it calls this.
void PageOpenMysteryBox::UpdateLanguages() {
    SetText(textStatus, Modules::GetText(openDone ? "otherTapContinue" : "otherTapOpen"), 'A');
    if (!openDone || !lastReward_) return;
    const int indexInfo = IndexInfoOf(*lastReward_);
    SetText(textTitleItem, BoxRewardTitle(*lastReward_, indexInfo), 'A');
    SetText(textNoteItem, Modules::GetText("otherInfoItemBonus[" + std::to_string(indexInfo) + "]"), 'B');
}

void PageOpenMysteryBox::TapScene() {
    if (!allowTap) return;
    if (!openDone) {
        allowTap = false;
        Modules::PlayAudioClipFree(Modules::sounds.audioOpenBox, false);
        if (GameObject* box = mysteryBoxUse.Get()) {
            FireTrigger(*box, "TriOpen");
            world().Destroy(box, 0.4f);
        }
        if (!effectExplosion.empty()) {
            Transform* stage = boxStage ? boxStage->transform() : transform()->parent();
            if (GameObject* burst = world().Instantiate(effectExplosion, stage)) world().Destroy(burst, 2.0f);
        }
        // timeCreateItem has to stay under the one second of AllowClickTap; otherwise a tap could
        // arrive with openDone still false and start the opening a second time.
        Invoke(&PageOpenMysteryBox::CreateItemBonus, timeCreateItem);
        Invoke(&PageOpenMysteryBox::AllowClickTap, 1.0f);
        return;
    }
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // The reveal has already taken its box off the count: with 2 boxes, the first reveal leaves 1
    // and this tap prepares another, the second leaves 0 and the tap leaves the page.
    if (Modules::run.totalMysteryBox >= 1) {
        CallStart();
        return;
    }
    const Ref<GameObject> here = Modules::scene.containOpenBox;
    const std::string& next = Modules::run.nextPageOpenBox;
    bool opened = false;
    if (next == "ShopItems")
        opened = OpenPage(Modules::scene.containShopItem, here);
    else
        opened = OpenPage(Modules::scene.containAchievement, here);
    if (!opened) ReturnToMainScreen(here, false);
}

void PageOpenMysteryBox::AllowClickTap() {
    allowTap = true;
}

// The kind is drawn first because it selects the amount range; a kind past the list gets the range
// 0 to 0.
BoxReward PageOpenMysteryBox::DrawAndPay() {
    Random& random = world().random();
    const BoxRewardKind kind = BoxRewardKindOf(random.Range(0, 100));
    const auto index = static_cast<std::size_t>(kind);
    const Vec2 range = index < listItemBonus.size() ? listItemBonus[index].info.valueItem : Vec2{0, 0};
    return PayBoxReward(kind, DrawBoxAmount(range, random));
}

// The reward is stored before the page opens, and dropped if opening fails, so that a later run
// box does not show it in place of its own draw.
void PageOpenMysteryBox::OpenBoughtBox(const BoxReward& reward) {
    bought_ = reward;
    if (!OpenPage(Modules::scene.containOpenBox, Modules::scene.containShopItem)) bought_.reset();
}

void PageOpenMysteryBox::CreateItemBonus() {
    if (GameObject* aura = effectAuraUse.Get()) {
        ResetTrigger(*aura, "TriOpen");
        FireTrigger(*aura, "TriOpen");
    }
    const bool bought = bought_.has_value();
    const BoxReward reward = bought ? *bought_ : DrawAndPay();
    bought_.reset();
    lastReward_ = reward;
    const RewardTemplate* shown = TemplateOf(reward);
    if (GameObject* holder = containItemBonus.Get()) {
        if (shown && !shown->prefab.empty()) {
            itemBonus = world().Instantiate(shown->prefab, holder->transform());
            // Puts the item at the holder's origin, whatever pose its template has.
            if (GameObject* item = itemBonus.Get())
                item->transform()->SetLocalPositionAndRotation(Vec3::Zero(), Quat::Identity());
        }
        FireTrigger(*holder, "TriOpen");
    }
    UpdateCounters();
    Log::Info("mystery box: ", BoxRewardTitle(reward, IndexInfoOf(reward)));
    Show(textTitleItem, true);
    Show(textNoteItem, true);
    if (GameObject* plate = plateItem.Get()) plate->SetActive(true);
    if (!bought) Modules::run.totalMysteryBox = std::max(0, Modules::run.totalMysteryBox - 1);
    openDone = true;
    UpdateLanguages();  // the reward's name and line, and "tap to continue"
}

void PageOpenMysteryBox::Update() {
    if (!world().System<PointerInput>().GetBackKeyDown()) return;
    if (Modules::Service<IVideoRewards>().VideoPending()) return;
    TapScene();
}

}  // namespace qr
