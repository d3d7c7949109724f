/*
 * Runs the page where characters and hoverboards are browsed, previewed, bought and put to use.
 * CallStart opens the character tab; a tab button empties both lists and starts a loader that
 * FixedUpdate advances by one entry per step. A click on an entry changes the chosen code and
 * refreshes the preview and its price label, and the buy buttons act on that chosen code and
 * change the shared profile. ShowPrice remembers the label it set, so that the short "not enough"
 * message can be undone by a timed reset.
 */
#include "game/economy/page_construct_hero.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/catalogue.h"
#include "game/economy/change_image_click.h"
#include "game/platform/pointer_input.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/state/save_load_data.h"
#include "game/state/video_rewards.h"
#include "game/track/effect_up_score.h"

namespace qr {
namespace {

constexpr Color kTabOpen = Color::Hex(0xFF8A1F);
constexpr Color kTabClosed = Color::Hex(0x2B3F6C);
constexpr float kEntrySpacing = 112;  // canvas units between two list entries

// A reference that is unset or whose object is gone is skipped, so the page works with parts of
// its layout missing.
void Show(const Ref<GameObject>& object, bool value) {
    if (GameObject* o = object.Get()) o->SetActive(value);
}

void SetText(const Ref<ui::Text>& text, std::string value, char role = 'A') {
    if (ui::Text* t = text.Get()) {
        t->fontRole = role;
        t->SetText(std::move(value));
    }
}

bool Owns(const std::vector<std::string>& list, const std::string& code) {
    return std::find(list.begin(), list.end(), code) != list.end();
}

void ShowSale(const Ref<ui::Image>& icon, const std::string& sprite) {
    if (ui::Image* image = icon.Get()) {
        // With no sale sprite the image is made fully transparent, so no blank rectangle shows.
        image->sprite = sprite;
        image->color = sprite.empty() ? Color::Clear() : Color::White();
    }
}

// Falls back to the page's own container when no stage is set. A null result means there is
// nowhere to put models, and the callers then skip them.
Transform* StageOf(const Ref<GameObject>& stage) {
    if (GameObject* s = stage.Get()) return s->transform();
    if (GameObject* c = Modules::scene.containHeroConstruct.Get()) return c->transform();
    return nullptr;
}

// A display copy of a character: no body, posed for the menu.
void PoseForMenu(GameObject& model, bool riding) {
    auto* hero = model.GetComponent<HeroController>();
    // A model without this controller stays as it was instantiated.
    if (!hero) return;
    hero->SetupShowMenu(2);
    // The riding pose needs its clip; without one the model falls back to the idle animation.
    if (riding && hero->aniRunSkis)
        hero->CallAniMenu(hero->aniRunSkis->name(), 1, true);
    else
        hero->CallAniMenu(hero->aniIdleMenu, 1, true);
}

}  // namespace

// ---- opening ----

void PageConstructHero::TakeLabelLooks() {
    // Taken once: an opening while an error still shows must not make the error's red the colour to return
    // to.
    if (looksTaken_) return;
    // Set even when a label is missing, so the colours are taken on the first opening only.
    looksTaken_ = true;
    if (ui::Text* t = textValueHero.Get()) originColorHero_ = t->color;
    if (ui::Text* t = textValueSkis.Get()) originColorSkis_ = t->color;
}

// Every opening starts from the character and board in use, with the character tab in front. The
// label colours have to be taken before they are put back below, or the labels would receive
// colours that were never read from them.
void PageConstructHero::CallStart() {
    ChangeAllLanguage();
    TakeLabelLooks();
    // An error display that was cut short (the page was left) is over: the buy buttons work again.
    CancelInvoke(&PageConstructHero::ResetValueOriginHero);
    // A reset still pending from the last visit would otherwise fire on the reopened page and put
    // an old label text over the new one.
    CancelInvoke(&PageConstructHero::ResetValueOriginSkis);
    showErrorHero = showErrorSkis = false;
    if (ui::Text* t = textValueHero.Get()) t->color = originColorHero_;
    if (ui::Text* t = textValueSkis.Get()) t->color = originColorSkis_;
    UpdateCounters();
    codeHeroChoose = Modules::profile.codeHeroUse;
    codeSkisChoose = Modules::profile.codeSkisUse;
    if (ui::Text* best = textHighScore.Get()) {
        auto* effect = best->GetComponent<EffectUpScore>();
        // The effect is added at the first opening that finds none, and found again by later ones.
        if (!effect) effect = best->gameObject()->AddComponent<EffectUpScore>();
        effect->StartEffect(Modules::profile.totalScore);
    }
    // Opening the page is not a click, so the tab is shown without the button sound.
    ButtonBuyHeroClick(false);
}

void PageConstructHero::UpdateCounters() {
    SetText(textKey, std::to_string(Modules::profile.totalKey));
    SetText(textCoin, std::to_string(Modules::profile.totalCoin));
}

void PageConstructHero::ChangeAllLanguage() {
    SetText(textPlay, Modules::GetText("menuPlay"));
    SetText(textCharactersA, Modules::GetText("heroCharacters"));
    SetText(textCharactersB, Modules::GetText("heroCharacters"));
    SetText(textHoverboardA, Modules::GetText("heroHoverboard"));
    SetText(textHoverboardB, Modules::GetText("heroHoverboard"));
}

// ---- tabs and lists ----

void PageConstructHero::ButtonBuyHeroClick(bool playAudio) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    Show(panelBuyHero, true);
    Show(panelBuySkis, false);
    if (ui::Image* tab = tabHero.Get()) tab->color = kTabOpen;
    if (ui::Image* tab = tabSkis.Get()) tab->color = kTabClosed;
    LoadListHero();
    // The list entries are made in later fixed steps, so they already compare themselves with the
    // code this call settles on.
    LoadHeroChoose();
}

void PageConstructHero::ButtonBuySkisClick(bool playAudio) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    Show(panelBuyHero, false);
    Show(panelBuySkis, true);
    if (ui::Image* tab = tabHero.Get()) tab->color = kTabClosed;
    if (ui::Image* tab = tabSkis.Get()) tab->color = kTabOpen;
    LoadListSkis();
    // The boards are shown under the character in use, not under one only looked at.
    codeHeroChoose = Modules::profile.codeHeroUse;
    LoadHeroChoose();
    // Has to follow LoadHeroChoose, which builds the model that this call moves, poses and puts on
    // a board.
    LoadSkisChoose();
}

void PageConstructHero::ClearList(const Ref<GameObject>& content) {
    GameObject* list = content.Get();
    if (!list) return;
    // A copy of the child list, so the loop does not depend on the original while entries are
    // being destroyed.
    std::vector<Transform*> entries = list->transform()->children();
    for (Transform* entry : entries)
        world().Destroy(entry->gameObject());
}

// Both lists are emptied and the other loader is stopped, so switching tabs halfway through a load
// leaves no entries behind and only one list fills at a time. The entries themselves come from
// MakeEntry.
void PageConstructHero::LoadListHero() {
    ClearList(contentHero);
    ClearList(contentSkis);
    mesLoadListSkis = false;
    mesLoadListHero = true;
    runLoadListHero = 0;
}

void PageConstructHero::LoadListSkis() {
    ClearList(contentHero);
    ClearList(contentSkis);
    mesLoadListHero = false;
    mesLoadListSkis = true;
    runLoadListSkis = 0;
}

// One entry per fixed step spreads the cost of creating the entries and their models over time
// instead of stalling on a click.
void PageConstructHero::FixedUpdate() {
    if (mesLoadListHero) MakeEntry(true);
    if (mesLoadListSkis) MakeEntry(false);
}

// Builds the next entry of the list being loaded: its position, click data, small model, sale icon
// and chosen mark.
void PageConstructHero::MakeEntry(bool heroes) {
    Catalogue& catalogue = Catalogue::Of(world());
    const std::vector<CatalogueEntry> items = heroes ? catalogue.Heroes() : catalogue.Boards();
    // A reference, so the increment at the end moves the page's own counter on.
    int& index = heroes ? runLoadListHero : runLoadListSkis;
    GameObject* content = (heroes ? contentHero : contentSkis).Get();
    const std::string& entryTemplate = heroes ? itemTempHero : itemTempSkis;
    // The loader switches itself off after the last entry, and also when the container or the
    // template is missing.
    if (index >= static_cast<int>(items.size()) || !content || entryTemplate.empty()) {
        (heroes ? mesLoadListHero : mesLoadListSkis) = false;
        return;
    }
    const CatalogueEntry& item = items[static_cast<std::size_t>(index)];
    World& w = world();
    GameObject* entry = w.Instantiate(entryTemplate, content->transform());
    if (!entry) return;
    entry->SetName("Entry" + item.code);
    // Centres the row on 0. With five items the middle is 2, so the first entry sits at -2 * 112 =
    // -224 and the last at 224. The small models use the same offset with their own step.
    const float middle = 0.5f * static_cast<float>(items.size() - 1);
    entry->transform()->SetLocalPosition({(static_cast<float>(index) - middle) * kEntrySpacing, 0, 0});
    auto* click = entry->GetComponent<ChangeImageClick>();
    if (click) {
        click->codeObject = item.code;
        click->list = heroes ? ChangeImageClick::List::heroes : ChangeImageClick::List::boards;
        click->page = this;
        click->spinAxis = heroes ? Vec3::Up() : Vec3::Forward();
    }
    // The small model, on the stage where the entry shows it.
    if (Transform* stageT = StageOf(stage)) {
        const Vec3 at = (heroes ? pointShowThumHero : pointShowThumSkis) +
                        (heroes ? stepThumHero : stepThumSkis) * (static_cast<float>(index) - middle);
        if (GameObject* thumb = w.Instantiate(item.prefab, stageT)) {
            // A character faces the player; a board shows its deck, tilted across the entry.
            thumb->transform()->SetLocalPositionAndRotation(
                at, heroes ? Quat::Euler({0, 180, 0})
                           : Quat::AngleAxis(-35, Vec3::Forward()) * Quat::AngleAxis(-75, Vec3::Right()));
            thumb->transform()->SetLocalScale(heroes ? scaleShowThumHero : scaleShowThumSkis);
            if (heroes) PoseForMenu(*thumb, false);
            // The small model is a child of the stage, not of the entry, so the entry needs this
            // pointer to reach it.
            if (click) click->thumbnail = thumb;
        }
    }
    if (Transform* sale = entry->transform()->Find("Sale"))
        if (auto* image = sale->gameObject()->GetComponent<ui::Image>()) ShowSale(image, item.iconSale);
    const std::string& chosen = heroes ? codeHeroChoose : codeSkisChoose;
    if (click) {
        // The chosen code is read as each entry is made, so a choice made while the list is still
        // filling is marked correctly on the entries that follow.
        if (item.code == chosen) {
            click->OpenImageFront();
            (heroes ? indexChooseHero : indexChooseSkis) = index;
        } else {
            click->CloseImageFront();
        }
    }
    ++index;
}

// Closes the entries other than the chosen one. The chosen entry is left as it is, not opened
// here.
void PageConstructHero::ResetButtonList(bool heroes, const std::string& code) {
    GameObject* content = (heroes ? contentHero : contentSkis).Get();
    if (!content) return;
    for (Transform* child : content->transform()->children())
        if (auto* entry = child->gameObject()->GetComponent<ChangeImageClick>())
            if (entry->codeObject != code) entry->CloseImageFront();
}

// ---- the preview ----

void PageConstructHero::SetValueLabel(bool heroes, const std::string& text, bool price) {
    SetText(heroes ? textValueHero : textValueSkis, text);
    // The coin icon belongs to a price only; it is hidden beside words such as "selected" or an
    // error.
    if (GameObject* coin = (heroes ? iconPriceHero : iconPriceSkis).Get()) coin->SetActive(price);
}

// The check for the item in use comes before the one for ownership, because an owned item in use
// would otherwise read as merely unlocked. The text and icon state are also stored for the error
// reset to restore.
void PageConstructHero::ShowPrice(bool heroes, const CatalogueEntry& entry) {
    const PlayerProfile& p = Modules::profile;
    std::string label = std::to_string(entry.cost);
    bool price = true;
    if (entry.code == (heroes ? p.codeHeroUse : p.codeSkisUse)) {
        label = Modules::GetText("heroSelected");
        price = false;
    } else if (Owns(heroes ? p.listHeroUnlock : p.listSkisUnlock, entry.code)) {
        label = Modules::GetText("heroUnlocked");
        price = false;
    }
    SetValueLabel(heroes, label, price);
    (heroes ? originTextHero_ : originTextSkis_) = label;
    (heroes ? originPriceHero_ : originPriceSkis_) = price;
}

// Replaces the preview with a newly built model, which also undoes the board, pose and hidden
// parts that LoadSkisChoose may have left on the old one.
void PageConstructHero::LoadHeroChoose() {
    World& w = world();
    if (GameObject* old = preview.Get()) w.Destroy(old);
    // Cleared before the lookup, so if no entry is found the page holds no reference to the
    // destroyed model.
    preview = nullptr;
    const CatalogueEntry* entry = Catalogue::Of(w).HeroByCode(codeHeroChoose);
    if (!entry) return;
    // The code is taken back from the entry found, so the list marks and the buy button refer to
    // the same item as the preview.
    codeHeroChoose = entry->code;
    if (Transform* stageT = StageOf(stage))
        if (GameObject* model = w.Instantiate(entry->prefab, stageT)) {
            model->SetName("PreviewHero");
            model->transform()->SetLocalPositionAndRotation(pointShowHero, Quat::Euler({0, 180, 0}));
            model->transform()->SetLocalScale(scaleShowHero);
            Modules::SetLayer(model, "TPW-Hero", true);
            PoseForMenu(*model, false);
            preview = model;
        }
    ShowSale(iconHeroSale, entry->iconSale);
    SetText(textNoteHero, Modules::GetText("heroInfoHero[" + std::to_string(entry->note) + "]"), 'B');
    ShowPrice(true, *entry);
}

// Changes the existing preview instead of building a new one. Without a preview the board's note,
// sale icon and price are still updated.
void PageConstructHero::LoadSkisChoose() {
    const CatalogueEntry* board = Catalogue::Of(world()).BoardByCode(codeSkisChoose);
    if (!board) return;
    codeSkisChoose = board->code;
    if (GameObject* model = preview.Get()) {
        model->transform()->SetLocalPositionAndRotation(pointShowSkis, Quat::Euler({20, 180, 0}));
        model->transform()->SetLocalScale(scaleShowSkis);
        PoseForMenu(*model, true);
        if (auto* hero = model->GetComponent<IHeroController>()) {
            // The board replaces the one the character had, never adds a second.
            Modules::RemoveModelUseItem(*model, "Skis");
            if (GameObject* prop =
                    Modules::SetModelUseItem(*model, hero->codeBody, board->prefab, "Skis", true))
                Modules::SetLayer(prop, "TPW-Hero", true);
            // These parts come back only when LoadHeroChoose builds a new model.
            for (const Ref<GameObject>& part : hero->listObjectHide)
                Show(part, false);
        }
    }
    ShowSale(iconSkisSale, board->iconSale);
    SetText(textNoteSkis, Modules::GetText("heroInfoHoverboard[" + std::to_string(board->note) + "]"), 'B');
    ShowPrice(false, *board);
}

void PageConstructHero::ButtonHeroClick(const std::string& codeHero) {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    codeHeroChoose = codeHero;
    LoadHeroChoose();
    // Uses the member, not the argument, because LoadHeroChoose may have replaced the code with
    // that of the entry it found.
    ResetButtonList(true, codeHeroChoose);
}

void PageConstructHero::ButtonSkisClick(const std::string& codeSkis) {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    codeSkisChoose = codeSkis;
    LoadSkisChoose();
    ResetButtonList(false, codeSkisChoose);
}

// ---- buying and selecting ----

void PageConstructHero::ButtonCoinHeroClick() {
    // Presses are ignored while the error shows, so a second reset is not scheduled on top of the
    // first.
    if (showErrorHero) return;
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    const CatalogueEntry* entry = Catalogue::Of(world()).HeroByCode(codeHeroChoose);
    if (!entry) return;
    PlayerProfile& p = Modules::profile;
    if (!Owns(p.listHeroUnlock, entry->code)) {
        // Exactly the price is enough: 300 coins buy an item costing 300 and leave 0.
        if (p.totalCoin < entry->cost) {
            ShowMessageError(true);
            return;
        }
        // Lives until the end of this block, so the coins, the ownership and the selection are
        // saved within one transaction.
        SaveLoadData::Transaction together;
        p.totalCoin -= entry->cost;
        Modules::Save(p.totalCoin);
        p.listHeroUnlock.push_back(entry->code);
        Modules::Save(p.listHeroUnlock);
        p.codeHeroUse = entry->code;
        Modules::Save(p.codeHeroUse);
    } else {
        // An item already owned is only selected; no coins are taken.
        p.codeHeroUse = entry->code;
        Modules::Save(p.codeHeroUse);
    }
    UpdateCounters();
    // The remembered label has to change with the selection, or a later error reset would bring
    // back the old price.
    originTextHero_ = Modules::GetText("heroSelected");
    originPriceHero_ = false;
    SetValueLabel(true, originTextHero_, false);
    // The main screen builds the character again when it shows next.
    Modules::run.statusGame = StatusGame::over;
}

void PageConstructHero::ButtonCoinSkisClick() {
    if (showErrorSkis) return;
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    const CatalogueEntry* entry = Catalogue::Of(world()).BoardByCode(codeSkisChoose);
    if (!entry) return;
    PlayerProfile& p = Modules::profile;
    // Same steps as for a character, on the board list: pay and unlock when not owned, then put to
    // use.
    if (!Owns(p.listSkisUnlock, entry->code)) {
        if (p.totalCoin < entry->cost) {
            ShowMessageError(false);
            return;
        }
        SaveLoadData::Transaction together;
        p.totalCoin -= entry->cost;
        Modules::Save(p.totalCoin);
        p.listSkisUnlock.push_back(entry->code);
        Modules::Save(p.listSkisUnlock);
        p.codeSkisUse = entry->code;
        Modules::Save(p.codeSkisUse);
    } else {
        p.codeSkisUse = entry->code;
        Modules::Save(p.codeSkisUse);
    }
    UpdateCounters();
    originTextSkis_ = Modules::GetText("heroSelected");
    originPriceSkis_ = false;
    SetValueLabel(false, originTextSkis_, false);
    // As with a character, the main screen has to build its hero again to show the new board.
    Modules::run.statusGame = StatusGame::over;
}

// Shows the message for one second. It sets the label directly instead of going through ShowPrice,
// so the remembered text and icon state survive for the reset.
void PageConstructHero::ShowMessageError(bool heroes) {
    (heroes ? showErrorHero : showErrorSkis) = true;
    SetValueLabel(heroes, Modules::GetText("heroNotEnough"), false);
    if (ui::Text* label = (heroes ? textValueHero : textValueSkis).Get()) label->color = colorError;
    if (heroes)
        Invoke(&PageConstructHero::ResetValueOriginHero, 1.0f);
    else
        Invoke(&PageConstructHero::ResetValueOriginSkis, 1.0f);
}

void PageConstructHero::ResetValueOriginHero() {
    SetValueLabel(true, originTextHero_, originPriceHero_);
    if (ui::Text* label = textValueHero.Get()) label->color = originColorHero_;
    // Cleared together with the message; from here on the buy button responds again.
    showErrorHero = false;
}

void PageConstructHero::ResetValueOriginSkis() {
    SetValueLabel(false, originTextSkis_, originPriceSkis_);
    if (ui::Text* label = textValueSkis.Get()) label->color = originColorSkis_;
    showErrorSkis = false;
}

// ---- leaving ----

void PageConstructHero::ButtonPlayClick() {
    // Leaves by the same call as ButtonGoHomeClick; only the flag differs.
    ReturnToMainScreen(Modules::scene.containHeroConstruct, true);
}

void PageConstructHero::ButtonGoHomeClick() {
    ReturnToMainScreen(Modules::scene.containHeroConstruct, false);
}

void PageConstructHero::ButtonRankClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    OpenPage(Modules::scene.containAchievement, Modules::scene.containHeroConstruct);
}

void PageConstructHero::Update() {
    // The back key acts as the home button.
    if (!world().System<PointerInput>().GetBackKeyDown()) return;
    // While a video is pending the key press is dropped, so the page is not left underneath it.
    if (Modules::Service<IVideoRewards>().VideoPending()) return;
    ButtonGoHomeClick();
}

}  // namespace qr
