#include "scenes/touch_area.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_system.h"
#include "game/core/page_main_game.h"
#include "game/platform/pointer_input.h"

namespace qr {

void ScreenTouchArea::SyncBlocker() {
    GameObject* blocker = dialogBlocker.Get();
    const PageMainGame* target = page.Get();
    if (!blocker || !target) return;
    const bool open = !target->CheckNoMessageShow();
    if (blocker->activeSelf() != open) blocker->SetActive(open);
}

void ScreenTouchArea::Update() {
    SyncBlocker();
    const PointerInput& in = world().System<PointerInput>();
    PageMainGame* target = page.Get();
    // The canvas's widgets come first, even while paused (the pause box's own buttons); a press no
    // widget takes falls through to the main screen below.
    if (ui::UiSystem* canvas = world().FindSystem<ui::UiSystem>()) {
        const Vec2 window{static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
        if (in.GetPointerDown()) uiTouch_ = canvas->PointerDown(in.position(), window);
        if (uiTouch_) {
            if (in.GetPointer()) canvas->PointerMove(in.position(), window);
            if (in.GetPointerUp()) {
                canvas->PointerUp(in.position(), window);
                uiTouch_ = false;
            }
            return;
        }
    }
    // While paused, or while another page shows, the main screen drops touches; a touch that began then is
    // never handed over.
    const GameObject* main = target ? target->containMainGame.Get() : nullptr;
    if (time().timeScale() == 0 || (main && !main->activeInHierarchy())) {
        if (in.GetPointerUp() || !in.GetPointer()) {
            pageTouch_ = false;
            captured_ = nullptr;
        }
        return;
    }
    if (in.GetPointerDown()) {
        captured_ = nullptr;
        for (const Ref<ui::Button>& button : overlayButtons) {
            ui::Button* b = button.Get();
            if (b && b->interactable && b->isActiveAndEnabled()) {
                captured_ = button;
                break;
            }
        }
        pageTouch_ = !captured_ && target;
        if (pageTouch_) target->InputButtonDown();
    }
    if (pageTouch_ && target && (in.GetPointer() || in.GetPointerUp())) target->InputButtonStay();
    if (in.GetPointerUp()) {
        if (ui::Button* b = captured_.Get()) b->Click();
        captured_ = nullptr;
        if (pageTouch_ && target) target->InputButtonUp();
        pageTouch_ = false;
    }
}

}  // namespace qr
