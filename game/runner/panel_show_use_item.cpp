#include "game/runner/panel_show_use_item.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {

void PanelShowUseItem::Start() {
    PushDown();
    // A panel ended before its first step (a flight replaced by another at once) stays ended.
    if (!removed_) ResetTime(timeUseItem);
    if (Transform* bar = transform()->FindDeep("RunTime"))
        imgProgressBar = bar->gameObject()->GetComponent<ui::Image>();
}

void PanelShowUseItem::ResetTime(Vec2 newTime) {
    timeUseItem = newTime;
    const float drawn = random().Range(newTime.x, newTime.y);
    totalTime = Modules::SecondsToTimePerFrame(Mathf::RoundToInt(drawn));
    runTimeCool = 0;
    removed_ = false;
    // A panel re-opened while it was closing keeps living: its power-up was picked up again.
    if (closing_) {
        closing_ = false;
        CancelInvoke(&PanelShowUseItem::DestroyPanel);
    }
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    handleContent = handleContentInput;
    runTimeCool = totalTime;
    removed_ = true;
}

// Jetpack and hoverbike flights run on their own clock; the other power-ups wait while a flight runs, and
// while the run is not in play (balloon scene, bonus transition).
bool PanelShowUseItem::CountsNow() const {
    if (codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike) return true;
    return Modules::run.statusGame == StatusGame::play && !Modules::run.useRocket &&
           !Modules::run.useJumper && !Modules::run.useCable;
}

void PanelShowUseItem::FixedUpdate() {
    if (Modules::run.statusGame == StatusGame::over) {
        // The run is over: the panel goes without ending its power-up; the revival clears the flags.
        Park();
        return;
    }
    StepDrop(time().fixedDeltaTime());
    if (runTimeCool >= totalTime) {
        // Once only: a second close would end the power-up twice and drop the column twice.
        if (closing_) return;
        closing_ = true;
        FireTrigger(*gameObject(), "TriClose");
        Invoke(&PanelShowUseItem::DestroyPanel, kCloseSeconds);
        return;
    }
    if (CountsNow()) runTimeCool += 1;
    if (ui::Image* bar = imgProgressBar.Get())
        bar->SetFillAmount(
            Mathf::Clamp01(static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime)));
}

void PanelShowUseItem::EndPowerUp() {
    GameObject* heroObject = Modules::scene.mainCharacter.Get();
    HeroController* hero = heroObject ? heroObject->GetComponent<HeroController>() : nullptr;
    if (!hero) return;
    switch (codeItemNow) {
        case TypeItems::sneaker:
            hero->RemovePowerItem();
            break;
        case TypeItems::magnet:
            hero->RemoveMagnetItem(true);
            break;
        case TypeItems::xpoint:
            hero->RemoveXPointItem();
            break;
        case TypeItems::hoverboard:
            hero->RemoveSkisItem(true);
            break;
        default:
            break;  // a flight ends by its drop once its panel is gone
    }
}

void PanelShowUseItem::DestroyPanel() {
    if (gameObject()->isDestroyed() || IsParked()) return;
    if (handleContent) EndPowerUp();
    if (Transform* column = transform()->parent()) {
        for (Transform* child : column->children()) {
            auto* other = child->gameObject()->GetComponent<PanelShowUseItem>();
            if (!other || other == this || other->gameObject()->isDestroyed() || other->IsParked()) continue;
            if (other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
            other->numberSlot -= 2;
            other->PushDown();
        }
    }
    Park();
}

bool PanelShowUseItem::IsParked() const {
    return !gameObject()->activeSelf();
}

void PanelShowUseItem::Park() {
    CancelInvoke();
    closing_ = dropping_ = false;
    gameObject()->SetActive(false);
}

void PanelShowUseItem::PushDown() {
    dropping_ = true;
    dropSpeed_ = kDropPush;
}

// The panel falls until it rests on its row: a push, then gravity, never below the row.
void PanelShowUseItem::StepDrop(float dt) {
    if (!dropping_) return;
    Vec3 p = transform()->localPosition();
    const int row = numberSlot / 2;  // two columns: slots 0 and 1 share the first row
    const float rest = kRowHeight * static_cast<float>(row);
    if (p.y <= rest) {
        dropping_ = false;
        return;
    }
    dropSpeed_ += kDropGravity * dt;
    p.y -= dropSpeed_ * dt;
    if (p.y <= rest) {
        p.y = rest;
        dropping_ = false;
    }
    transform()->SetLocalPosition(p);
}

int PanelShowUseItem::ChoosePanelSlot(std::span<const int> takenSlots, bool leftColumnBusy) {
    const int fallback = leftColumnBusy ? 1 : 0;
    if (takenSlots.empty()) return fallback;
    const int last = *std::max_element(takenSlots.begin(), takenSlots.end()) + 2;
    for (int s = 0; s <= last; ++s) {
        if (std::find(takenSlots.begin(), takenSlots.end(), s) != takenSlots.end()) continue;
        if (leftColumnBusy && s % 2 == 0) continue;
        return s;
    }
    return fallback;
}

void PanelShowUseItem::SetPanelShowItem(TypeItems codeItem, const std::string& icon) {
    GameObject* container = Modules::scene.containMesItems.Get();
    if (!container) return;

    // The slots taken, without a heap list: there are far fewer panels than kinds of power-up.
    std::array<int, 32> taken{};
    std::size_t takenCount = 0;
    for (Transform* child : container->transform()->children()) {
        GameObject& panel = *child->gameObject();
        auto* timer = panel.GetComponent<PanelShowUseItem>();
        if (!timer || panel.isDestroyed() || timer->IsParked()) continue;
        if (timer->codeItemNow == codeItem) {
            ResetTrigger(panel, "TriOpen");
            ResetTrigger(panel, "TriClose");
            FireTrigger(panel, "TriOpen");
            timer->ResetTime(Modules::GetTimeItemUse(codeItem));
            return;
        }
        if (takenCount < taken.size()) taken[takenCount++] = timer->numberSlot;
    }

    const PlayerProfile& profile = Modules::profile;
    const int slot = ChoosePanelSlot(std::span<const int>(taken.data(), takenCount),
                                     profile.totalHeadStart != 0 || profile.totalScoreBooster != 0);
    const bool left = slot % 2 == 0;
    const int row = slot / 2;
    const Vec3 place{left ? -490.0f : 250.0f, kRowHeight * static_cast<float>(row), 0.0f};
    // A parked panel of this column, or a new one from the column's template.
    PanelShowUseItem* timer = nullptr;
    for (Transform* child : container->transform()->children())
        if (auto* parked = child->gameObject()->GetComponent<PanelShowUseItem>();
            parked && parked->IsParked() && parked->leftColumn_ == left &&
            !child->gameObject()->isDestroyed()) {
            timer = parked;
            break;
        }
    if (!timer) {
        const SceneRefs& scene = Modules::scene;
        const std::string& templateName = left ? scene.panelShowEatItemsLeft : scene.panelShowEatItemsRight;
        GameObject* panel = container->world().Instantiate(templateName, place, Quat::Identity());
        if (!panel) return;
        panel->transform()->SetParent(container->transform(), false);
        timer = panel->AddComponent<PanelShowUseItem>();
        timer->leftColumn_ = left;
    }
    timer->Open(codeItem, slot, place, icon);
}

void PanelShowUseItem::Open(TypeItems codeItem, int slot, Vec3 place, const std::string& icon) {
    GameObject* panel = gameObject();
    const bool reused = IsParked();
    numberSlot = slot;
    codeItemNow = codeItem;
    timeUseItem = Modules::GetTimeItemUse(codeItem);
    handleContent = true;
    if (reused) {
        CancelInvoke();
        closing_ = dropping_ = removed_ = false;
        transform()->SetLocalPosition(place);
        transform()->SetAsLastSibling();
        panel->SetActive(true);
        // What Start does for a new panel.
        PushDown();
        ResetTime(timeUseItem);
    }

    auto child = [panel](std::string_view name) -> GameObject* {
        Transform* found = panel->transform()->Find(name);
        if (!found) found = panel->transform()->FindDeep(name);
        return found ? found->gameObject() : nullptr;
    };
    if (GameObject* icon_ = child("Icon"))
        if (auto* picture = icon_->GetComponent<ui::Image>()) picture->sprite = icon;
    if (GameObject* runTime = child("RunTime"))
        if (auto* progress = runTime->GetComponent<ui::Image>()) progress->SetFillAmount(1);
    if (GameObject* number = child("Number"))
        if (auto* text = number->GetComponent<ui::Text>())
            text->SetText(codeItem == TypeItems::hoverboard ? std::to_string(Modules::profile.totalSkis - 1)
                                                            : std::string());
    ResetTrigger(*panel, "TriClose");
    FireTrigger(*panel, "TriOpen");
}

}  // namespace qr
