/*
 * Spends a consumable during a run and starts its effect on the hero. ClickButton first checks the
 * run state and the tutorial, then takes one from the stock, saves it, refreshes the number and
 * hands the item to the hero. While gameGuide is "YES", the head start works only at its own
 * tutorial step, and using it there calls EndTutorial.
 */
#include "game/economy/button_item_buy.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {
namespace {

// Looked up on each click; null when the scene has no main character or it carries no
// HeroController.
HeroController* Runner() {
    GameObject* hero = Modules::scene.mainCharacter.Get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

// The last tutorial step: the head start is the move the tutorial asks for.
constexpr int kTutorialHeadStartStep = 5;

}  // namespace

void ButtonItemBuy::ClickButton() {
    if (Modules::run.statusGame != StatusGame::play) return;
    HeroController* hero = Runner();
    if (!hero) return;
    const float heroX = hero->transform()->position().x;

    if (codeItem == "headStart") {
        if (!Modules::run.allowUseHoverbike) return;
        // A hoverbike already flying: another head start would be spent for nothing.
        if (Modules::run.useCable) return;
        if (Modules::profile.gameGuide == "YES") {
            if (Modules::run.stepGuide != kTutorialHeadStartStep) return;
            EndTutorial();
            // The guide stays up for another second, so the closing text that EndTutorial has just
            // written can be read.
            hero->Invoke(&HeroController::RemoveGuide, 1.0f);
        }
        if (Modules::profile.totalHeadStart >= 1) {
            --Modules::profile.totalHeadStart;
            Modules::Save(Modules::profile.totalHeadStart);
            ShowStock(Modules::profile.totalHeadStart);
            hero->RunFunctionItem(TypeItems::hoverbike, heroX, true);
        }
    } else if (codeItem == "scoreBooster") {
        // The booster stays locked until the tutorial is over; the click leaves the stock alone.
        if (Modules::profile.gameGuide == "YES") return;
        if (Modules::profile.totalScoreBooster >= 1) {
            --Modules::profile.totalScoreBooster;
            Modules::Save(Modules::profile.totalScoreBooster);
            ShowStock(Modules::profile.totalScoreBooster);
            hero->RunFunctionItem(TypeItems::scoreBooster, heroX, true);
        }
    }
}

void ButtonItemBuy::ShowStock(int stock) {
    if (Transform* number = transform()->Find("Number"))
        if (auto* text = number->gameObject()->GetComponent<ui::Text>()) text->SetText(std::to_string(stock));
    // Going from 2 to 1 only changes the number; going from 1 to 0 also fires the closing trigger.
    if (stock <= 0) FireTrigger(*gameObject(), "TriClose");
}

void ButtonItemBuy::EndTutorial() {
    // Moves the step from 5 to 6, past the head start.
    Modules::run.stepGuide = kTutorialHeadStartStep + 1;
    if (GameObject* guide = Modules::scene.panelGameGuide.Get()) {
        if (Transform* text = guide->transform()->Find("TextGuide"))
            if (auto* label = text->gameObject()->GetComponent<ui::Text>())
                label->SetText(Modules::GetText("playBeginMove"));
        if (Transform* icon = guide->transform()->Find("IconItemBuy"))
            if (auto* image = icon->gameObject()->GetComponent<ui::Image>()) image->SetEnabled(false);
    }
    // This value lifts both tutorial checks in ClickButton, and saving it keeps the tutorial
    // finished after this run.
    Modules::profile.gameGuide = "NO";
    Modules::Save(Modules::profile.gameGuide);
}

}  // namespace qr
