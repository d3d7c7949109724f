/*
 * Plays a timed card in place of a video and reports how it ended. Play starts the watching phase,
 * Update advances it, and it leaves either through ButtonCloseClick, which reports a dismissal, or
 * through Finish, which reports success and keeps the card up a moment longer. watching_ marks the
 * first phase and a closeIn_ of 0 or more the second, so a video is reported at most once.
 */
#include "game/host/video_card.h"

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/host/host_settings.h"
#include "game/state/back_key.h"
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

}  // namespace

void VideoCard::Play() {
    length_ = HostSettings::Current().videoSeconds;
    elapsed_ = 0;
    // Reset before UpdateLanguages, which picks the note by this value.
    closeIn_ = -1;
    watching_ = true;
    UpdateLanguages();
    SetText(textCount, std::to_string(static_cast<int>(std::ceil(length_))), 'A');
    if (ui::Image* bar = progress.Get()) bar->SetFillAmount(0);
    gameObject()->SetActive(true);
    // A card asked for again while it opens or closes: the newest request wins, no older one is left over
    // to replay once this one has ended.
    ResetTrigger(*gameObject(), "TriClose");
    FireTrigger(*gameObject(), "TriOpen");
}

void VideoCard::UpdateLanguages() {
    SetText(textTitle, Modules::GetText("videoCardTitle"), 'A');
    // Finished, the card says so until it hides.
    SetText(textNote, Modules::GetText(closeIn_ >= 0 ? "videoCardDone" : "videoCardNote"), 'B');
}

void VideoCard::ButtonCloseClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    if (watching_) {
        // Once the video has finished, this flag is already off and the button only hides the
        // card, leaving the reward paid.
        watching_ = false;
        Modules::Service<IVideoRewards>().GameVideoDismissed();
    }
    Hide();
}

void VideoCard::Update() {
    const float dt = time().unscaledDeltaTime();
    if (closeIn_ >= 0) {
        closeIn_ -= dt;
        if (closeIn_ < 0) Hide();
        return;
    }
    if (!watching_) return;
    if (TakeBackKeyFor(*gameObject())) {
        ButtonCloseClick();
        return;
    }
    elapsed_ += dt;
    // A zero length shows a full bar instead of dividing by zero.
    if (ui::Image* bar = progress.Get()) bar->SetFillAmount(length_ > 0 ? elapsed_ / length_ : 1);
    // Rounded up, so 1.8 seconds left reads 2; the floor of 0 covers a last frame that overshoots
    // the end.
    const int left = static_cast<int>(std::ceil(std::fmax(0.0f, length_ - elapsed_)));
    SetText(textCount, std::to_string(left), 'A');
    if (elapsed_ >= length_) Finish();
}

void VideoCard::Finish() {
    watching_ = false;
    closeIn_ = secondsAfterEnd;
    UpdateLanguages();
    SetText(textCount, "", 'A');
    // Reported last, so that if the payout starts another card, nothing here overwrites its fresh
    // state.
    Modules::Service<IVideoRewards>().GameVideoCallBack();
}

void VideoCard::Hide() {
    // Also stops the countdown when the button closes a finished card early, or Update would hide
    // it a second time.
    closeIn_ = -1;
    ResetTrigger(*gameObject(), "TriOpen");
    FireTrigger(*gameObject(), "TriClose");
}

}  // namespace qr
