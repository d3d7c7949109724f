#include "game/runner/panel_show_use_item.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/core/modules.h"
#include "game/core/seams.h"
#include "game/runner/hero_controller.h"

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
    return Modules::statusGame == StatusGame::play && !Modules::useRocket && !Modules::useJumper &&
           !Modules::useCable;
}

void PanelShowUseItem::FixedUpdate() {
    if (Modules::statusGame == StatusGame::over) {
        // The run is over: the panel goes without ending its power-up; the revival clears the flags.
        world().Destroy(gameObject());
        return;
    }
    StepDrop(time().fixedDeltaTime());
    if (runTimeCool >= totalTime) {
        // Once only: a second close would end the power-up twice and drop the column twice.
        if (closing_) return;
        closing_ = true;
        if (gameSeams.engine.setAnimatorTrigger)
            gameSeams.engine.setAnimatorTrigger(*gameObject(), "TriClose");
        Invoke(&PanelShowUseItem::DestroyPanel, kCloseSeconds);
        return;
    }
    if (CountsNow()) runTimeCool += 1;
    if (ui::Image* bar = imgProgressBar.Get())
        bar->SetFillAmount(
            Mathf::Clamp01(static_cast<float>(totalTime - runTimeCool) / static_cast<float>(totalTime)));
}

void PanelShowUseItem::EndPowerUp() {
    GameObject* heroObject = Modules::mainCharacter.Get();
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
    if (gameObject()->isDestroyed()) return;
    if (handleContent) EndPowerUp();
    if (Transform* column = transform()->parent()) {
        for (Transform* child : column->children()) {
            auto* other = child->gameObject()->GetComponent<PanelShowUseItem>();
            if (!other || other == this || other->gameObject()->isDestroyed()) continue;
            if (other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
            other->numberSlot -= 2;
            other->PushDown();
        }
    }
    world().Destroy(gameObject());
}

void PanelShowUseItem::PushDown() {
    dropping_ = true;
    dropSpeed_ = kDropPush;
}

// The panel falls until it rests on its row: a push, then gravity, never below the row.
void PanelShowUseItem::StepDrop(float dt) {
    if (!dropping_) return;
    Vec3 p = transform()->localPosition();
    const float rest = kRowHeight * static_cast<float>(numberSlot / 2);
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

void ConnectItemPanelSeams(GameSeams& seams) {
    auto& systems = seams.systems;
    if (!systems.describeItemPanel) {
        systems.describeItemPanel = [](const GameObject& panel, ItemTimerPanelInfo& info) {
            const auto* timer = panel.GetComponent<PanelShowUseItem>();
            if (!timer || panel.isDestroyed()) return false;
            info.numberSlot = timer->numberSlot;
            info.codeItemNow = timer->codeItemNow;
            return true;
        };
    }
    if (!systems.resetItemPanelTime) {
        systems.resetItemPanelTime = [](GameObject& panel, Vec2 newTime) {
            if (auto* timer = panel.GetComponent<PanelShowUseItem>()) timer->ResetTime(newTime);
        };
    }
    if (!systems.attachItemPanel) {
        systems.attachItemPanel = [](GameObject& panel, int numberSlot, TypeItems codeItemNow,
                                     Vec2 timeUseItem) {
            auto* timer = panel.AddComponent<PanelShowUseItem>();
            timer->numberSlot = numberSlot;
            timer->codeItemNow = codeItemNow;
            timer->timeUseItem = timeUseItem;
        };
    }
}

}  // namespace qr
