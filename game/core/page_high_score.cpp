/*
 * Presents a new best score with the chosen character walking in, then passes the player on.
 * CallStart rebuilds the page for each visit: captions, the score count and a fresh character in
 * place of the last one. Update then walks that character towards its mark until arrived_ is set,
 * and turns the back key into the same exit as a tap.
 */
#include "game/core/page_high_score.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/economy/catalogue.h"
#include "game/platform/pointer_input.h"
#include "game/runner/hero_controller.h"
#include "game/state/camera_controller_api.h"
#include "game/state/modules.h"
#include "game/state/video_rewards.h"
#include "game/track/effect_up_score.h"

namespace qr {

void PageHighScore::UpdateLanguages() {
    if (ui::Text* title = textTitleHighScore.Get()) {
        title->fontRole = 'A';
        title->SetText(Modules::GetText("otherNewHighScore"));
    }
    if (ui::Text* tap = textTapToContinue.Get()) {
        tap->fontRole = 'A';
        tap->SetText(Modules::GetText("otherTapContinue"));
    }
}

void PageHighScore::CallStart() {
    UpdateLanguages();
    if (ui::Text* score = textHighScore.Get()) {
        auto* effect = score->GetComponent<EffectUpScore>();
        if (!effect) effect = score->gameObject()->AddComponent<EffectUpScore>();
        effect->timeEffect = 40;  // a new best deserves a longer count
        effect->StartEffect(Modules::profile.totalScore);
    }
    World& w = world();
    if (GameObject* old = myHero.Get()) {
        if (auto* shadow = old->GetComponent<IShadowFixed>()) shadow->RemoveShadow();
        w.Destroy(old);
    }
    myHero = nullptr;
    arrived_ = false;
    const CatalogueEntry* entry = Catalogue::Of(w).HeroByCode(Modules::profile.codeHeroUse);
    GameObject* holder = stage ? stage.Get() : Modules::scene.containHighScore.Get();
    // Without a catalogue entry or a holder the score still shows; myHero stays null, so Update
    // has nothing to walk.
    if (!entry || !holder) return;
    if (GameObject* hero = w.Instantiate(entry->prefab, holder->transform())) {
        hero->transform()->SetLocalPositionAndRotation(pointBeginHero, Quat::Euler(angleBeginHero));
        hero->transform()->SetLocalScale(scaleHero);
        if (auto* controller = hero->GetComponent<HeroController>()) {
            controller->SetupShowMenu(1);
            if (controller->aniRunNormal) controller->CallAniMenu(controller->aniRunNormal->name(), 1, true);
        }
        myHero = hero;
    }
}

void PageHighScore::Update() {
    // While a rewarded video is pending the key is ignored, so the page does not change underneath
    // it.
    if (world().System<PointerInput>().GetBackKeyDown() &&
        !Modules::Service<IVideoRewards>().VideoPending()) {
        TapToContinue();
        return;
    }
    GameObject* hero = myHero.Get();
    if (!hero || arrived_) return;
    Transform* t = hero->transform();
    // MoveTowards stops at the target instead of passing it. At speed 3 a frame of 0.02 s moves
    // the character 0.06 units.
    const Vec3 next = Vec3::MoveTowards(t->localPosition(), pointShowHero, speedMove * time().deltaTime());
    t->SetLocalPosition(next);
    if (Vec3::Distance(next, pointShowHero) < 1e-3f) {
        // At its place the character turns to the player and stands.
        arrived_ = true;
        t->SetLocalRotation(Quat::Euler({0, 180, 0}));
        if (auto* controller = hero->GetComponent<HeroController>())
            controller->CallAniMenu(controller->aniActionMenu, 1, true);
    }
}

void PageHighScore::TapToContinue() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    const Ref<GameObject> here = Modules::scene.containHighScore;
    bool opened = false;
    if (Modules::run.totalMysteryBox >= 1) {
        // Names the page that follows the boxes, so the results still come after them.
        Modules::run.nextPageOpenBox = "ShowAchievement";
        opened = OpenPage(Modules::scene.containOpenBox, here);
    } else {
        opened = OpenPage(Modules::scene.containAchievement, here);
    }
    // When the next page cannot be opened the player would be left here, so the main screen takes
    // over.
    if (!opened) ReturnToMainScreen(here, false);
}

}  // namespace qr
