/*
 * Works out a cooldown from a saved moment and the device clock instead of counting time itself.
 * While the box is open UpdateTime runs every second and sets allowClick, which ButtonViewAdsClick
 * needs before it asks for a video. A completed video returns through CallReward, which saves the
 * new moment, pays and refreshes the box. The payment goes by the shared
 * Modules::run.itemBonusViewAds, not by the box, so that value has to match the box's RewardName.
 */
#include "game/runner/get_free_item_box.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/platform/device_info.h"
#include "game/state/back_key.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"
#include "game/state/video_rewards.h"

namespace qr {
namespace {

void SetText(const Ref<ui::Text>& text, std::string value, char fontRole) {
    if (ui::Text* t = text.Get()) {
        t->SetText(std::move(value));
        t->fontRole = fontRole;
    }
}

bool ProgressFull(const Ref<ui::Image>& image) {
    const ui::Image* i = image.Get();
    return i && i->fillAmount() >= 1.0f;
}

// A whole number from the range with rounded ends, the upper end excluded (one value when they meet).
int DrawReward(Vec2 range) {
    // The range (1, 3) gives 1 or 2. Without a world there is no random source, so the low end is
    // paid.
    const int low = Mathf::RoundToInt(range.x), high = Mathf::RoundToInt(range.y);
    if (high <= low || !Modules::world) return low;
    return Modules::world->random().Range(low, high);
}

}  // namespace

int& CooldownSkis::Stock() const {
    return Modules::profile.totalSkis;
}
void CooldownSkis::SaveStock() const {
    Modules::Save(Modules::profile.totalSkis);
}
int& CooldownKey::Stock() const {
    return Modules::profile.totalKey;
}
void CooldownKey::SaveStock() const {
    Modules::Save(Modules::profile.totalKey);
}

void CooldownBox::UpdateLanguages() {
    SetText(textTitle, Modules::GetText(TitleKey()), 'A');
    SetText(textInfo, Modules::GetText(InfoKey()), 'B');
    // Read from the bar's fill, so a box without a progress image shows the waiting text here
    // until UpdateTime sets the status from the clock.
    SetText(textStatus, Modules::GetText(ProgressFull(runProgress) ? "menuClickView" : "menuPleaseWait"),
            'A');
}

void CooldownBox::ShowMessageBox() {
    UpdateLanguages();
    // Opening the box twice would otherwise leave two timers running. The direct call fills the
    // box at once, as the repeating one first fires after a second.
    CancelInvoke(&CooldownBox::UpdateTime);
    UpdateTime();
    InvokeRepeating(&CooldownBox::UpdateTime, 1, 1);
}

void CooldownBox::UpdateTime() {
    const LocalDateTime now = DeviceInfo::Current().LocalNow();
    const LocalDateTime saved = Modules::LoadOldDateTime(SaveKey());
    const auto elapsed = now.SecondsSince(saved);
    if (elapsed < 0) {
        // The clock was set back (a time-zone change, a corrected clock): the cooldown starts again from
        // now. The stock is the player's and stays as it is.
        Modules::SaveNewDateTime(SaveKey());
        allowClick = false;
        SetText(textStatus, Modules::GetText("menuPleaseWait"), 'A');
        if (ui::Image* progress = runProgress.Get()) progress->SetFillAmount(0);
        return;
    }
    // With a cooldown of 15 s, 6 s elapsed give 0.4. A cooldown of 0 or less counts as passed,
    // which also avoids dividing by zero.
    const float ratio =
        secondsCooldown > 0 ? static_cast<float>(elapsed) / static_cast<float>(secondsCooldown) : 1.0f;
    allowClick = ratio >= 1;
    SetText(textStatus, Modules::GetText(allowClick ? "menuClickView" : "menuPleaseWait"), 'A');
    if (ui::Image* progress = runProgress.Get()) progress->SetFillAmount(ratio);
}

void CooldownBox::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // Otherwise the ticks would go on updating a closed box.
    CancelInvoke(&CooldownBox::UpdateTime);
    if (GameObject* box = messageBox.Get()) FireTrigger(*box, "TriClose");
}

void CooldownBox::Update() {
    if (GameObject* box = messageBox.Get(); box && TakeBackKeyFor(*box)) ButtonCloseClick();
}

void CooldownBox::ButtonViewAdsClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    if (!allowClick) return;
    // The answer can arrive after the box is gone; the callback then finds null and neither pays
    // nor saves a new moment.
    Ref<CooldownBox> self(this);
    // The reward and the new cooldown come with a video watched to the end; a refused request (another
    // video under way) changes nothing.
    if (!Modules::Service<IVideoRewards>().RequestVideo(RewardName(), [self] {
            if (CooldownBox* box = self.Get()) box->CallReward(true);
        }))
        return;
    allowClick = false;
}

void CooldownBox::CallReward(bool rewarded) {
    if (!rewarded) return;
    Modules::SaveNewDateTime(SaveKey());
    PayVideoReward();
    if (ui::Text* number = textNumMenu.Get()) number->SetText(std::to_string(Stock()));
    // The saved moment is now the present, so this puts the box back to waiting without the delay
    // of the next tick.
    UpdateTime();
}

// A free function, so a payment needs no box. A value other than the two names pays nothing.
void PayVideoReward() {
    if (Modules::run.itemBonusViewAds == "Skis") {
        const int boards = DrawReward(Modules::tuning.numberSkisBonus);
        // The cap limits the gain but never takes boards away. With maxHoverboard 10, a stock of 9
        // plus 3 becomes 10, while a stock of 12 stays 12.
        Modules::profile.totalSkis =
            std::min(Modules::profile.totalSkis + boards,
                     std::max(Modules::tuning.maxHoverboard, Modules::profile.totalSkis));
        Modules::Save(Modules::profile.totalSkis);
    } else if (Modules::run.itemBonusViewAds == "Key") {
        // Keys have no upper limit here.
        Modules::profile.totalKey += DrawReward(Modules::tuning.numberKeyBonus);
        Modules::Save(Modules::profile.totalKey);
    }
}

}  // namespace qr
