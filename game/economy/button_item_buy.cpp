#include "game/economy/button_item_buy.h"

#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/seams.h"
#include "game/l10n/text_api.h"
#include "game/runner/hero_controller.h"

namespace qr {
namespace {

HeroController* Runner() {
    GameObject* hero = Modules::mainCharacter.Get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

// The last tutorial step: the head start is the move the tutorial asks for.
constexpr int kTutorialHeadStartStep = 5;

}  // namespace

void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play) return;
    HeroController* hero = Runner();
    if (!hero) return;
    const float heroX = hero->transform()->position().x;

    if (codeItem == "headStart") {
        if (!Modules::allowUseHoverbike) return;
        if (Modules::gameGuide == "YES") {
            if (Modules::stepGuide != kTutorialHeadStartStep) return;
            EndTutorial();
            hero->Invoke(&HeroController::RemoveGuide, 1.0f);
        }
        if (Modules::totalHeadStart >= 1) {
            --Modules::totalHeadStart;
            Modules::SaveHeadStart();
            ShowStock(Modules::totalHeadStart);
            hero->RunFunctionItem(TypeItems::hoverbike, heroX, true);
        }
    } else if (codeItem == "scoreBooster") {
        if (Modules::gameGuide == "YES") return;
        if (Modules::totalScoreBooster >= 1) {
            --Modules::totalScoreBooster;
            Modules::SaveScoreBooster();
            ShowStock(Modules::totalScoreBooster);
            hero->RunFunctionItem(TypeItems::scoreBooster, heroX, true);
        }
    }
}

void ButtonItemBuy::ShowStock(int stock) {
    if (Transform* number = transform()->Find("Number"))
        if (auto* text = number->gameObject()->GetComponent<ui::Text>()) text->SetText(std::to_string(stock));
    if (stock <= 0 && gameSeams.engine.setAnimatorTrigger) gameSeams.engine.setAnimatorTrigger(*gameObject(), "TriClose");
}

void ButtonItemBuy::EndTutorial() {
    Modules::stepGuide = kTutorialHeadStartStep + 1;
    if (GameObject* guide = Modules::panelGameGuide.Get()) {
        if (Transform* text = guide->transform()->Find("TextGuide"))
            if (auto* label = text->gameObject()->GetComponent<ui::Text>()) label->SetText(TextApi::Get("playBeginMove"));
        if (Transform* icon = guide->transform()->Find("IconItemBuy"))
            if (auto* image = icon->gameObject()->GetComponent<ui::Image>()) image->SetEnabled(false);
    }
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
}

}  // namespace qr
