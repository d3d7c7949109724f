/*
 * Fills the share dialog's three texts and handles its two buttons, which both close it by firing
 * the TriClose trigger on its own object. Texts that are not set are skipped, so a partly wired
 * dialog still opens and closes.
 */
#include "game/core/message_share_fb.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/services/social_share.h"
#include "game/state/modules.h"
#include "game/state/scene_components.h"

namespace qr {

void MessageShareFB::StartShowMessage() {
    if (ui::Text* t = textTitle.Get()) t->SetText(Modules::GetText("menuShare"));
    if (ui::Text* t = textNote.Get()) t->SetText(Modules::GetText("menuNoteShare"));
    if (ui::Text* t = textButton.Get()) t->SetText(Modules::GetText("menuButtonShare"));
}

void MessageShareFB::ButtonShareClick() {
    ClickShareFB();
    FireTrigger(*gameObject(), "TriClose");
}

void MessageShareFB::ButtonCloseClick() {
    FireTrigger(*gameObject(), "TriClose");
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
}

}  // namespace qr
