#include "game/core/message_save_me.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/pages_api.h"
#include "game/core/seams.h"
#include "game/l10n/text_api.h"

namespace qr {
namespace {

void SetText(const Ref<ui::Text>& text, std::string value, bool fontA) {
    ui::Text* t = text.Get();
    if (!t) return;
    t->SetText(std::move(value));
    if (fontA) t->fontRole = 'A';
}

void SetFill(const Ref<ui::Image>& image, float value) {
    if (ui::Image* i = image.Get()) i->SetFillAmount(value);
}

}  // namespace

void MessageSaveMe::StartShowMessage() {
    SetText(textSaveMe, TextApi::Get("playSaveMe"), true);
    SetText(textButUpVideo, TextApi::Get("menuUpVideo"), true);
    SetText(totalTextKey, std::to_string(Modules::totalKey), false);
    SetText(textKey, std::to_string(RunEndApi::RevivalPrice()), false);
    SetFill(iconCooldown, 1);
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    if (tunTime >= totalTime) {
        mesShow = false;
        EndRunFromOffer();
        return;
    }
    ++tunTime;
    SetFill(iconCooldown,
            totalTime > 0 ? 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime) : 0);
}

void MessageSaveMe::ButtonSaveMeClick() {
    // Only while the offer runs: a second tap during the closing animation must not pay again.
    if (!mesShow || tunTime >= totalTime) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    tunTime = 0;
    mesShow = false;
    if (!Modules::HandleReborn()) {
        if (GameObject* box = Modules::mesNotEnoughKey.Get()) {
            box->SetActive(true);
            if (gameSeams.engine.setAnimatorTrigger) gameSeams.engine.setAnimatorTrigger(*box, "TriOpen");
            if (auto* buyKeys = box->GetComponent<IMessageBuyKeys>()) buyKeys->StartShowMessage();
        }
    }
    if (gameSeams.engine.setAnimatorTrigger) gameSeams.engine.setAnimatorTrigger(*gameObject(), "TriClose");
}

void MessageSaveMe::PanelOutsideClick() {
    // Once the offer has been taken or has run out, the run is decided: a late tap changes nothing.
    if (!mesShow) return;
    mesShow = false;
    EndRunFromOffer();
}

void MessageSaveMe::EndRunFromOffer() {
    if (Modules::bonusFirst < 1)
        Modules::ShowBonusFirst();
    else
        Modules::HandleGameOver();
    gameObject()->SetActive(false);
}

}  // namespace qr
