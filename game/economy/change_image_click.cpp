/*
 * Passes a tap on a list entry to its page, then lights the entry; while it is lit, Update turns
 * the thumbnail. The entry stays lit until CloseImageFront is called from outside.
 */
#include "game/economy/change_image_click.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "game/economy/page_construct_hero.h"

namespace qr {

void ChangeImageClick::ButtonClick() {
    PageConstructHero* target = page.Get();
    if (!target) return;
    if (list == List::heroes)
        target->ButtonHeroClick(codeObject);
    else
        target->ButtonSkisClick(codeObject);
    // Comes after the page's handler, so this entry ends up lit even if the handler unlights
    // entries.
    OpenImageFront();
}

void ChangeImageClick::OpenImageFront() {
    lit_ = true;
    if (ui::Image* image = frame.Get()) {
        image->sprite = spriteFrontButton;
        image->color = colorFontButton;
    }
}

void ChangeImageClick::CloseImageFront() {
    lit_ = false;
    if (ui::Image* image = frame.Get()) {
        image->sprite = spriteOriginButton;
        image->color = colorOriginButton;
    }
}

void ChangeImageClick::Update() {
    if (!lit_) return;
    // Scaled by the frame time: 90 degrees per second over a 0.02 s frame turns the model 1.8
    // degrees.
    if (GameObject* model = thumbnail.Get())
        model->transform()->Rotate(spinAxis * (spinSpeed * time().deltaTime()), Space::World);
}

void ChangeImageClick::OnDestroy() {
    // The thumbnail lives in the 3D stage, not under the entry: it goes with its entry.
    if (GameObject* model = thumbnail.Get()) world().Destroy(model);
}

}  // namespace qr
