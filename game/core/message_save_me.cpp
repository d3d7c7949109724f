/*
 * Runs the timed save-me offer: opening it sets the texts and the timer, and each fixed step
 * drains the cooldown picture. The offer ends by being accepted, tapped away or running out.
 * mesShow is true only while it is undecided, and each ending clears it before acting, so one
 * showing decides only once.
 */
#include "game/core/message_save_me.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/pages_api.h"
#include "game/state/modules.h"
#include "game/state/run_end_service.h"
#include "game/state/scene_components.h"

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
    SetText(textSaveMe, Modules::GetText("playSaveMe"), true);
    SetText(textButUpVideo, Modules::GetText("menuUpVideo"), true);
    SetText(totalTextKey, std::to_string(Modules::profile.totalKey), false);
    SetText(textKey, std::to_string(Modules::Service<IRunEnd>().RevivalPrice()), false);
    SetFill(iconCooldown, 1);
    // The limit is held as a number of steps because FixedUpdate adds one per call.
    totalTime = Modules::SecondsToTimePerFrame(timeCooldown);
    tunTime = 0;
    mesShow = true;
}

void MessageSaveMe::FixedUpdate() {
    if (!mesShow) return;
    // Tested before counting: with a limit of 100, the 100th step empties the picture and the
    // 101st ends the run.
    if (tunTime >= totalTime) {
        mesShow = false;
        EndRunFromOffer();
        return;
    }
    ++tunTime;
    // With a limit of 100, 25 steps leave a fill of 0.75.
    SetFill(iconCooldown,
            totalTime > 0 ? 1.0f - static_cast<float>(tunTime) / static_cast<float>(totalTime) : 0);
}

void MessageSaveMe::ButtonSaveMeClick() {
    // Only while the offer runs: a second tap during the closing animation must not pay again.
    if (!mesShow || tunTime >= totalTime) return;
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    tunTime = 0;
    mesShow = false;
    // When the revival fails the run is not ended here; the box for missing keys opens and takes
    // over that decision.
    if (!Modules::Service<IRunEnd>().HandleReborn()) {
        if (GameObject* box = Modules::scene.mesNotEnoughKey.Get()) {
            box->SetActive(true);
            FireTrigger(*box, "TriOpen");
            if (auto* buyKeys = box->GetComponent<IMessageBuyKeys>()) buyKeys->StartShowMessage();
        }
    }
    // Accepting closes through the animation, while the other two endings hide the box at once.
    FireTrigger(*gameObject(), "TriClose");
}

void MessageSaveMe::PanelOutsideClick() {
    // Once the offer has been taken or has run out, the run is decided: a late tap changes nothing.
    if (!mesShow) return;
    mesShow = false;
    EndRunFromOffer();
}

void MessageSaveMe::EndRunFromOffer() {
    // While the first-time bonus is due its box comes first, and closing that box brings the game
    // over.
    if (Modules::profile.bonusFirst < 1)
        Modules::Service<IRunEnd>().ShowBonusFirst();
    else
        Modules::Service<IRunEnd>().HandleGameOver();
    gameObject()->SetActive(false);
}

}  // namespace qr
