/*
 * Runs the main screen and carries the player from the menu into a run. ResetGame puts the scene
 * back to the menu and rebuilds the hero, the chaser and the police car. ClickPlayGame fires the
 * play transition, StartMainGame begins a short intro, and StepStartIntro, driven by Update, ends
 * it by setting the play status and restarting both characters. Modules::run.statusGame decides
 * what the back key, the pause button and the menu counters may do. Awake publishes the scene
 * references in Modules::scene, where other pages look them up.
 */
#include "game/core/page_main_game.h"

#include <cctype>
#include <cmath>
#include <map>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/render/particle_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/pages_api.h"
#include "game/core/run_end.h"
#include "game/platform/pointer_input.h"
#include "game/state/back_key.h"
#include "game/state/camera_controller_api.h"
#include "game/state/enemy_controller_api.h"
#include "game/state/hero_controller_api.h"
#include "game/state/host_calls.h"
#include "game/state/image_loader.h"
#include "game/state/missions_service.h"
#include "game/state/modules.h"
#include "game/state/outside_text.h"
#include "game/state/scene_components.h"
#include "game/state/scene_effects_api.h"
#include "game/track/terrain_controller.h"

namespace qr {
namespace {

// Means that no earlier tap is remembered. The point lies so far outside the window that an
// ordinary touch does not fall within the double-tap radius of it.
constexpr Vec2 kNoTap{-1000, -1000};
constexpr float kIntroWalkSpeed = 7.5f;  // units per second of the hero and the chaser in the start intro

// An unset reference is ignored, so callers can switch optional panels without testing them first.
void Show(const Ref<GameObject>& object, bool value) {
    if (GameObject* o = object.Get()) o->SetActive(value);
}

// Reads the object's own active flag; an unset reference counts as hidden.
bool IsShown(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o && o->activeSelf();
}

void SetText(const Ref<ui::Text>& text, std::string value) {
    if (ui::Text* t = text.Get()) t->SetText(std::move(value));
}

// Accepts null, unlike the function it forwards to, which takes a reference. The qualified name
// picks the one declared directly in qr rather than this helper.
void FireTrigger(GameObject* object, std::string_view trigger) {
    if (object) qr::FireTrigger(*object, trigger);
}

// A caption in the current language: its font role first, then its text.
void SetCaption(const Ref<ui::Text>& caption, char fontRole, std::string_view key) {
    ui::Text* text = caption.Get();
    if (!text) return;
    text->fontRole = fontRole;
    // An empty key changes the font role alone, for captions whose words are written elsewhere.
    if (!key.empty()) text->SetText(Modules::GetText(key));
}

std::string UpperCase(std::string text) {
    // ASCII only: names in other scripts have no case to change, and bytes of UTF-8 sequences stay intact.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// A null parent gives null, so a reference that did not resolve can be passed straight in and the
// result tested once.
GameObject* Child(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Codes of the character and board templates, read once from a copy: templates are builders, so the only
// way to read a field of one is to build it.
template <class Catalogue>
const std::string& TemplateCode(World& world, const std::string& prefab, std::string Catalogue::*code) {
    // A static in a function template exists once per instantiation, so separate catalogue types
    // keep separate maps.
    static std::map<std::string, std::string, std::less<>> codes;
    auto it = codes.find(prefab);
    if (it != codes.end()) return it->second;
    // Stays empty when the template cannot be built or lacks the component. The empty code is
    // cached too, so the failed build is not tried again on each search.
    std::string value;
    if (GameObject* copy = world.Instantiate(prefab)) {
        if (auto* c = copy->GetComponent<Catalogue>()) value = c->*code;
        world.Destroy(copy);
    }
    // References to std::map elements stay valid when more entries are added, so the caller may
    // hold this one across later lookups.
    return codes.emplace(prefab, std::move(value)).first->second;
}

// The template in `list` whose catalogue code is `code`. A code no template has (a damaged or foreign
// save) falls back to the first character or board, "001", so the player always has one.
template <class Catalogue>
std::string CatalogueTemplate(World& world, const std::vector<std::string>& list,
                              std::string Catalogue::*field, std::string& code) {
    for (const std::string& prefab : list)
        if (TemplateCode(world, prefab, field) == code) return prefab;
    // The code comes in by reference, so the fallback also changes the caller's value, here the
    // profile's. With a saved "999" that no template has, code becomes "001" and the list is
    // searched once more; the second round cannot recurse again because this test then fails.
    if (code != "001") {
        Log::Warning("no template has the saved code \"", code, "\"; using \"001\"");
        code = "001";
        return CatalogueTemplate(world, list, field, code);
    }
    // Reached when even "001" has no template. CreateCharacters takes the empty name as a sign to
    // build no hero.
    return {};
}

}  // namespace

PointerInput& PageMainGame::input() const {
    return world().System<PointerInput>();
}

// Looked up on each call instead of being kept, because CreateCharacters replaces the character.
// Null when there is no character or it has no controller, so callers test the result.
IHeroController* PageMainGame::hero() const {
    GameObject* h = Modules::scene.mainCharacter.Get();
    return h ? h->GetComponent<IHeroController>() : nullptr;
}

// Follows the same pattern as hero(): the chaser is replaced on each reset, and null means that
// there is none to drive.
IEnemyController* PageMainGame::enemy() const {
    GameObject* e = createEnemyLeft.Get();
    return e ? e->GetComponent<IEnemyController>() : nullptr;
}

// ---- start-up ----

void PageMainGame::Awake() {
    // A world that is already set is kept.
    if (!Modules::world) Modules::world = &world();
    // The scene's thresholds are saved before the sensitivity changes them. UpdateValueSensitivity
    // starts from these copies each time, so repeated changes of the setting do not add up.
    originSwipeDistY = minSwipeDistY;
    originSwipeDistX = minSwipeDistX;
    UpdateValueSensitivity();
    HandOverToModules();
    ChangeAllLanguage();
}

void PageMainGame::UpdateValueSensitivity() {
    // 50 keeps the scene's thresholds; every 5 points of sensitivity above it take one reference pixel off.
    const int d = Mathf::RoundToInt(2.0 * (50 - Modules::settings.valueSensitivity) / 10.0);
    // A sensitivity of 50 gives d = 0, 100 gives -10 and 0 gives +10, so a higher setting lets a
    // shorter swipe count.
    minSwipeDistY = originSwipeDistY + static_cast<float>(d);
    minSwipeDistX = originSwipeDistX + static_cast<float>(d);
}

// Copies this page's references into the shared record, where code without access to the page
// finds them, as PageHighScore does with its containers. A new field reaches such code only when
// it is copied here as well. The hero is not part of it: CreateCharacters sets
// Modules::scene.mainCharacter itself.
void PageMainGame::HandOverToModules() {
    Modules::scene.containMainGame = containMainGame;
    Modules::scene.containHeroConstruct = containHeroConstruct;
    Modules::scene.containAchievement = containAchievement;
    Modules::scene.containShopItem = containShopItem;
    Modules::scene.containHighScore = containHighScore;
    Modules::scene.containOpenBox = containOpenBox;
    Modules::scene.textCoinPlay = textCoinPlay;
    Modules::scene.textScorePlay = textScorePlay;
    Modules::scene.textXPointPlay = textXPointPlay;
    Modules::scene.textHighScore = textHighScore;
    Modules::scene.containMesItems = containMesItems;
    Modules::scene.containButtonBuy = containButtonBuy;
    Modules::scene.containEffectAddPoint = containEffectAddPoint;
    Modules::scene.panelShowEatItemsLeft = panelShowEatItemsLeft;
    Modules::scene.panelShowEatItemsRight = panelShowEatItemsRight;
    Modules::scene.panelEffectAddPoint = panelEffectAddPoint;
    Modules::scene.panelHighScoreNow = panelHighScoreNow;
    Modules::scene.panelViewEnemy = panelViewEnemy;
    Modules::scene.panelGameGuide = panelGameGuide;
    Modules::scene.panelMissions = panelMissions;
    Modules::scene.panelChallenge = panelChallenge;
    Modules::scene.panelBonus = panelBonus;
    Modules::scene.panelCrackGlass = panelCrackGlass;
    Modules::scene.panelFakeCity = panelFakeCity;
    Modules::scene.panelBGEffectBonus = panelBGEffectBonus;
    Modules::scene.panelTextEffectBonus = panelTextEffectBonus;
    Modules::scene.panelTextEffectWinLose = panelTextEffectWinLose;
    Modules::scene.parentResultOnline = parentResultOnline;
    Modules::scene.itemShoeLeft = itemShoeLeft;
    Modules::scene.itemShoeRight = itemShoeRight;
    Modules::scene.itemMagnet = itemMagnet;
    Modules::scene.itemRocket = itemRocket;
    Modules::scene.itemCable = itemCable;
    Modules::scene.parSpeedFly = parSpeedFly;
    Modules::scene.parReborn = parReborn;
    Modules::scene.parSkisCollider = parSkisCollider;
    Modules::scene.mesSaveMeBox = mesSaveMeBox;
    Modules::scene.mesNotEnoughKey = mesNotEnoughKey;
    Modules::scene.bonusFirstBox = bonusFirstBox;
    Modules::scene.resultOnlineBox = resultOnlineBox;
}

// Gathers the names of all failed checks instead of stopping at the first, so one call shows
// everything that a scene still has to connect. An empty result means that each check below
// passed.
std::vector<std::string> PageMainGame::MissingWiring() const {
    std::vector<std::string> missing;
    auto need = [&missing](bool present, const char* name) {
        if (!present) missing.emplace_back(name);
    };
// The argument serves as both the test and the reported name, so an empty template path is listed
// with its whole expression, such as "!panelShowBuyItems.empty()".
#define QR_NEED(field) need(static_cast<bool>(field), #field)
    QR_NEED(containMainGame);
    QR_NEED(containHeroConstruct);
    QR_NEED(containAchievement);
    QR_NEED(containShopItem);
    QR_NEED(containHighScore);
    QR_NEED(containOpenBox);
    QR_NEED(containUIMenu);
    QR_NEED(containUIPlay);
    QR_NEED(textTotalSkis);
    QR_NEED(textTotalKeys);
    QR_NEED(textCoinPlay);
    QR_NEED(textScorePlay);
    QR_NEED(textXPointPlay);
    QR_NEED(textHighScore);
    QR_NEED(containMesItems);
    QR_NEED(containButtonBuy);
    QR_NEED(containEffectAddPoint);
    QR_NEED(!panelShowEatItemsLeft.empty());
    QR_NEED(!panelShowEatItemsRight.empty());
    QR_NEED(!panelShowBuyItems.empty());
    QR_NEED(!panelEffectAddPoint.empty());
    QR_NEED(panelHighScoreNow);
    QR_NEED(panelViewEnemy);
    QR_NEED(panelGameGuide);
    QR_NEED(panelMissions);
    QR_NEED(panelChallenge);
    QR_NEED(panelBonus);
    QR_NEED(panelCrackGlass);
    QR_NEED(panelBGEffectBonus);
    QR_NEED(panelTextEffectBonus);
    QR_NEED(panelTextEffectWinLose);
    QR_NEED(parentResultOnline);
    QR_NEED(itemShoeLeft);
    QR_NEED(itemShoeRight);
    QR_NEED(itemMagnet);
    QR_NEED(itemRocket);
    QR_NEED(itemCable);
    QR_NEED(parSpeedFly);
    QR_NEED(parReborn);
    QR_NEED(parSkisCollider);
    QR_NEED(mesSaveMeBox);
    QR_NEED(mesNotEnoughKey);
    QR_NEED(bonusFirstBox);
    QR_NEED(mesPauseGame);
    QR_NEED(mesCountTime);
    QR_NEED(mesSetting);
    QR_NEED(rateBox);
    QR_NEED(missionsBox);
    QR_NEED(challengeBox);
    QR_NEED(!enemyLeft.empty());
    QR_NEED(!policeCar.empty());
    QR_NEED(parentCam);
    QR_NEED(textNeedKeys);
    QR_NEED(buttonPause);
    QR_NEED(textTapToPlay);
    QR_NEED(findOpponentsBox);
    QR_NEED(networkBox);
    QR_NEED(roomBox);
    QR_NEED(resultOnlineBox);
    QR_NEED(shareFBBox);
    QR_NEED(inviteFBBox);
    QR_NEED(profileBox);
    QR_NEED(friendsBox);
#undef QR_NEED
    // The components this page calls on its dialogs and pages.
    auto carries = [&missing](const Ref<GameObject>& object, auto* tag, const char* name) {
        using Wanted = std::remove_pointer_t<decltype(tag)>;
        // The tag argument is a null pointer that is never read; its type alone tells the lambda
        // which component to look for.
        const GameObject* o = object.Get();
        // An unset object is skipped here because the checks above have already listed it.
        if (o && !o->GetComponent<Wanted>()) missing.emplace_back(name);
    };
    carries(mesPauseGame, static_cast<IMessagePauseGame*>(nullptr), "mesPauseGame: MessagePauseGame");
    carries(mesSetting, static_cast<IMessageSetting*>(nullptr), "mesSetting: MessageSetting");
    carries(rateBox, static_cast<IMessageRate*>(nullptr), "rateBox: MessageRate");
    carries(mesNotEnoughKey, static_cast<IMessageBuyKeys*>(nullptr), "mesNotEnoughKey: MessageBuyKeys");
    carries(mesSaveMeBox, static_cast<IMessageSaveMe*>(nullptr), "mesSaveMeBox: MessageSaveMe");
    carries(findOpponentsBox, static_cast<IMessageFindOpponent*>(nullptr),
            "findOpponentsBox: MessageFindOpponent");
    carries(panelViewEnemy, static_cast<IRunEffectViewEnemy*>(nullptr), "panelViewEnemy: RunEffectViewEnemy");
    auto pageOn = [&missing](const Ref<GameObject>& container, auto* tag, const char* name) {
        using Wanted = std::remove_pointer_t<decltype(tag)>;
        const GameObject* box = container.Get();
        // A page's component is expected on the container's child named "MainCamera", not on the
        // container, so a missing child and a missing component are reported alike.
        const Transform* camera = box ? box->transform()->Find("MainCamera") : nullptr;
        if (box && (!camera || !camera->gameObject()->GetComponent<Wanted>())) missing.emplace_back(name);
    };
    pageOn(containHighScore, static_cast<IPageHighScore*>(nullptr), "containHighScore: PageHighScore");
    pageOn(containOpenBox, static_cast<IPageOpenMysteryBox*>(nullptr), "containOpenBox: PageOpenMysteryBox");
    pageOn(containAchievement, static_cast<IPageAchievement*>(nullptr),
           "containAchievement: PageAchievement");
    return missing;
}

// Can be called again after a change of language. Captions that a scene leaves unset are skipped
// by SetCaption.
void PageMainGame::ChangeAllLanguage() {
    SetCaption(textTapToPlay, 'A', "menuTapToPlay");
    SetCaption(textButMission, 'A', "menuMissions");
    SetCaption(textButChallenge, 'A', "menuChallenge");
    SetCaption(textButUpVideo, 'A', "menuUpVideo");
    SetCaption(textButTopRun, 'A', "menuTopRun");
    SetCaption(textButHero, 'A', "menuHero");
    SetCaption(textButShop, 'A', "menuShop");
    SetCaption(textButOnline, 'A', "menuOnline");
    SetCaption(textButApply, 'A', "menuApply");
    SetCaption(textButCancel, 'A', "menuCancel");
    SetCaption(textFindOpponents, 'A', "menuFindOpponents");
    SetCaption(textTitleBonusFirst, 'A', "playBonusTitle");
    SetCaption(textContentBonusFirst, 'B', "playBonusContent");
    SetCaption(textButtonBonusFirst, 'A', "playBonusButton");
    SetCaption(textNoteGetFree, 'B', "menuGetFree");
    SetCaption(textNeedKeys, 'A', {});  // its text is the key counter's
    // Changes only the font role of the guide; its words are written by StepStartIntro when the
    // tutorial begins.
    if (GameObject* guide = panelGameGuide.Get())
        if (Transform* text = guide->transform()->Find("TextGuide"))
            SetCaption(Ref<ui::Text>(text->gameObject()->GetComponent<ui::Text>()), 'A', {});
}

void PageMainGame::Start() {
    // The totals are polled every 2 seconds, so code that changes them in the profile need not
    // tell this page.
    InvokeRepeating(&PageMainGame::EffectAddSkisKeys, 2.0f, 2.0f);
    // Start-up builds the menu through the full reset, so there is no separate first-time path to
    // keep in step with it.
    ResetGame();
}

// ---- the main screen reset ----

void PageMainGame::ResetGame() {
    // 1. Effects.
    if (GameObject* speedLines = parSpeedFly.Get())
        if (auto* particles = speedLines->GetComponent<ParticleSystem>()) particles->Stop();
    // Modules.SetStatusButShareVideo(butShareVideo) has no effect in this game.
    // 2. Menu, not HUD.
    Show(rateBox, false);
    Show(containUIMenu, true);
    Show(containUIPlay, false);
    // 3.
    SetText(textCoinPlay, "0");
    // 4. Menu music.
    Modules::PlayAudioClipLoop(Modules::sounds.audioBackgrond, transform());
    // 5. The main screen's own transition back to the menu.
    // The animator stays enabled in this engine; firing the trigger is what restarts the menu transition.
    FireTrigger(gameObject(), "TriReset");
    // 6. Pages.
    Show(containMainGame, true);
    // Hides the other pages whichever of them was open, so the reset does not depend on where the
    // player came from.
    Show(containHeroConstruct, false);
    Show(containAchievement, false);
    Show(containShopItem, false);
    Show(containHighScore, false);
    Show(containOpenBox, false);
    // 7. Mission and challenge buttons.
    Modules::Service<IMissions>().StartShowMissions(false);
    Modules::Service<IMissions>().StartShowChallenge(false);
    // 8. Menu counters.
    SetText(textTotalSkis, std::to_string(Modules::profile.totalSkis));
    SetText(textTotalKeys, std::to_string(Modules::profile.totalKey));
    // The rival panel belongs to the run that is ending; a late poll must not show it on the menu.
    CancelInvoke(&PageMainGame::CheckAvatarEnemy);
    Runtime = 0;
    // A reset during the intro has to clear this flag. Otherwise Update would go on stepping the
    // intro and switch the status to play on the menu.
    mesAniStart = false;
    // 9. The shared record.
    Modules::ResetGame();
    // 10. Track, camera, fog.
    if (auto* terrain = GetComponent<TerrainController>()) terrain->ResetTerrain();
    // The terrain, camera and fog components are optional; a screen without one of them skips that
    // step.
    if (auto* camera = GetComponent<ICameraController>()) camera->CallStart();
    if (auto* fog = GetComponent<IFogController>()) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
    // 11, 12.
    CreateCharacters();
    // Comes last because it may start a run at once, and that run needs the characters just made.
    CheckTapNow();
}

void PageMainGame::CreateCharacters() {
    World& w = world();
    // The ground height that the heights below build on: the camera rig stands at it, the hero 0.3
    // above it, and the car and the chaser add it to their scene points.
    const float ground = Modules::profile.pointHeroTerrain;
    // 1. Camera rig.
    if (GameObject* cam = parentCam.Get()) cam->transform()->SetPosition({0, ground, 0});
    // 2. The hero of the last run goes.
    if (GameObject* old = Modules::scene.mainCharacter.Get()) {
        // The shadow is removed through the old hero's own component, so this has to happen before
        // the object is destroyed.
        if (auto* shadow = old->GetComponent<IShadowFixed>()) shadow->RemoveShadow();
        w.Destroy(old);
    }
    // Cleared before the new hero is built, so a failed build leaves no hero instead of a
    // reference to the old one.
    Modules::scene.mainCharacter = nullptr;
    // 3. The selected character, standing on the menu.
    IHeroController* newHero = nullptr;
    PlayerProfile& profile = Modules::profile;
    const std::string heroPrefab =
        CatalogueTemplate(w, Modules::scene.listHeroUse, &IHeroController::idHero, profile.codeHeroUse);
    if (GameObject* copy =
            heroPrefab.empty()
                ? nullptr
                : w.Instantiate(heroPrefab, containMainGame ? containMainGame->transform() : nullptr)) {
        copy->transform()->SetPosition({0, ground + 0.3f, 0});
        Modules::scene.mainCharacter = copy;
        // Null when the copy carries no controller. The board steps below are then skipped, though
        // the character itself remains.
        newHero = copy->GetComponent<IHeroController>();
        if (newHero) {
            newHero->CallAniMenu(newHero->aniActionMenu, 1, true);
            newHero->MakePowerUpProps();
        }
    }
    // 4. Its hoverboard.
    if (newHero)
        newHero->mySkis = CatalogueTemplate(w, Modules::scene.listSkisUse, &SkisControllerBase::idSkis,
                                            profile.codeSkisUse);
    // 5. The police car, on the first segment of the track.
    CancelInvoke(&PageMainGame::HideCarPolice);
    // The cancel above matters when a run ends within the 5 seconds before the car is hidden: the
    // waiting call would otherwise hide the new car on the menu.
    if (!policeCar.empty()) {
        if (GameObject* oldCar = carPolice.Get()) w.Destroy(oldCar);
        // The car becomes a child of the first shown segment, which is why ResetGame resets the
        // terrain before the characters are made. With no segment it is created without a parent.
        Transform* parent = nullptr;
        if (auto* terrain = GetComponent<TerrainController>())
            if (!terrain->listShowTerrain.empty())
                if (GameObject* first = terrain->listShowTerrain.front().Get()) parent = first->transform();
        carPolice = w.Instantiate(policeCar, pointPoliceCar + Vec3{0, ground, 0}, Quat::Identity(), parent);
    }
    // 6. The menu hero stands on its board.
    if (newHero && !newHero->mySkis.empty())
        Modules::SetModelUseItem(*newHero->gameObject(), newHero->codeBody, newHero->mySkis, "Skis", true);
    // 7. The chaser.
    if (GameObject* oldEnemy = createEnemyLeft.Get()) w.Destroy(oldEnemy);
    // Cleared even when there is no template for a new chaser, so enemy() gives null and the intro
    // goes on without one.
    createEnemyLeft = nullptr;
    if (!enemyLeft.empty()) {
        createEnemyLeft = w.Instantiate(enemyLeft, pointStartEnemyLeft + Vec3{0, ground, 0}, Quat::Identity(),
                                        containMainGame ? containMainGame->transform() : nullptr);
        if (IEnemyController* e = enemy()) e->CallAniMenu(e->aniIdleStart, 1);
    }
}

void PageMainGame::CheckTapNow() {
    if (Modules::run.autoTapPlay) {
        // The request is used up before it is acted on, so the next reset stays on the menu unless
        // someone asks again.
        Modules::run.autoTapPlay = false;
        ClickPlayGame(false);
    } else if (Modules::profile.totalUseGame >= 3 && Modules::profile.clickRate == 0) {
        // One offer per return to the menu, however often the menu is asked to check.
        CancelInvoke(&PageMainGame::ShowRateBox);
        Invoke(&PageMainGame::ShowRateBox, 1.0f);
    }
}

// ---- tap to play ----

void PageMainGame::ClickPlayGame(bool playAudio) {
    // An automatic start passes false, as there was no tap to answer. The start sound below plays
    // either way.
    if (playAudio) Modules::PlayAudioClipFree(Modules::sounds.audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::sounds.audioPoStart, false);
    // This only sets off the transition. The status stays at menu until StartMainGame is called,
    // so code that runs in between cannot tell from the status that play was pressed.
    FireTrigger(gameObject(), "TriPlay");
    Show(rateBox, false);
    Show(containUIMenu, false);
}

void PageMainGame::StartMainGame() {
    // The start status covers the intro. The back key, the pause button and the polling of the
    // totals all do nothing during it, because they ask for play or menu.
    Modules::run.statusGame = StatusGame::start;
    SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
    Modules::PlayAudioClipFree(Modules::sounds.audioSurprise, false);
    if (IHeroController* h = hero()) {
        GameObject& body = *h->gameObject();
        // Takes off the board that CreateCharacters put on the menu hero.
        Modules::RemoveModelUseItem(body, "Skis");
        // Must be read before the hero is moved: the place where it stood on the menu is the goal
        // of the intro walk, and the mark below is only where the walk begins.
        pointHeroTarget = body.transform()->position();
        if (GameObject* mark = h->pointShowHero.Get()) {
            Vec3 p = mark->transform()->position();
            body.transform()->SetPosition({p.x, Modules::profile.pointHeroTerrain, p.z});
        }
        for (const Ref<GameObject>& part : h->listObjectHide)
            Show(part, false);
        // The value returned by the animation call becomes the length of the intro, which
        // StepStartIntro counts up to. Without a hero the previous value stays in use.
        timeAniStart = h->CallAniMenu(h->aniOhNoMenu, 1, false);
    }
    // The clock is set back before the flag lets Update step the intro; a count left from the last
    // run would end the new intro early.
    runTimeAniStart = 0;
    mesAniStart = true;
    if (IEnemyController* e = enemy()) {
        e->CallAniMenu(e->aniRun, 1);
        // The chaser keeps its present height and runs to the near position that its own
        // controller gives.
        pointEnemyLeftTarget = {e->pointX, e->transform()->position().y, e->pointZNear};
    }
    // The car stays for the first 5 seconds, which run on independently of the intro.
    // CreateCharacters cancels this call if the menu comes back sooner.
    Invoke(&PageMainGame::HideCarPolice, 5.0f);
}

void PageMainGame::HideCarPolice() {
    Show(carPolice, false);
}

// ---- the frame step ----

void PageMainGame::Update() {
    // Paused: touches are dropped and the swipe state cleared every frame.
    if (time().timeScale() == 0) {
        // Because this also clears firstSwipe, a finger held down through a pause cannot finish
        // its swipe afterwards; a new touch has to begin.
        InputButtonUp();
        return;
    }
    // While another page shows, the key is that page's; an open dialog takes it first.
    if (input().GetBackKeyDown() && IsShown(containMainGame) && !BackKeyTaken(world())) {
        if (!CheckNoMessageShow()) return;  // the open dialog handles the key itself
        // During the start intro neither branch applies and the key does nothing.
        if (Modules::run.statusGame == StatusGame::play)
            ButtonPauseGameClick();
        else if (Modules::run.statusGame == StatusGame::menu)
            ButtonSettingClick();
    }
    // Not reached while the time scale is 0, so a pause holds the intro where it is.
    if (mesAniStart) StepStartIntro();
}

void PageMainGame::StepStartIntro() {
    const float dt = time().deltaTime();
    if (runTimeAniStart < timeAniStart) {
        // At 7.5 units per second a frame of 0.02 s moves each character at most 0.15 units.
        const float step = kIntroWalkSpeed * dt;
        if (IHeroController* h = hero()) {
            Transform* t = h->transform();
            t->SetPosition(Vec3::MoveTowards(t->position(), pointHeroTarget, step));
        }
        if (IEnemyController* e = enemy()) {
            Transform* t = e->transform();
            t->SetPosition(Vec3::MoveTowards(t->position(), pointEnemyLeftTarget, step));
        }
        // Time is added after the move, so the frame that uses up the last of it still walks, and
        // the intro ends on the frame after.
        runTimeAniStart += dt;
        return;
    }
    // The intro is over: the player has the hero.
    mesAniStart = false;
    // The walk is bound to the length of the animation, not to the distance: in 1 second the hero
    // covers at most 7.5 units. Setting the position here closes whatever gap is left.
    if (IHeroController* h = hero()) h->transform()->SetPosition(pointHeroTarget);
    Modules::run.statusGame = StatusGame::play;
    Show(containUIPlay, true);
    if (GameObject* pause = buttonPause.Get()) {
        // In an online race the pause button is switched off. The status component is preferred
        // where the button has one; otherwise the plain button is made interactable or not.
        const bool online = Modules::run.startViewOnline;
        if (auto* status = pause->GetComponent<IButtonStatus>()) {
            online ? status->Disable() : status->Enable();
        } else if (auto* button = pause->GetComponent<ui::Button>()) {
            button->interactable = !online;
        }
    }
    CreateButtonItemBuys();
    SetupCharacterPlay();
    // The first look for a rival comes a second into play, and CheckAvatarEnemy repeats itself
    // while the scores are not there.
    Invoke(&PageMainGame::CheckAvatarEnemy, 1.0f);
    // Both panels start hidden. ShowMissionsChallenge brings back those that have data, while the
    // tutorial leaves them out of sight.
    Show(panelMissions, false);
    Show(panelChallenge, false);

    if (Modules::profile.gameGuide == "YES") {
        if (Modules::run.startViewOnline) {
            Modules::profile.gameGuide = "NO";  // in memory only: the tutorial waits for an ordinary run
            // Leaves before ShowMissionsChallenge, so this race shows neither missions nor the
            // challenge.
            return;
        }
        Modules::SetAllowHoverbike(false);
        Show(panelGameGuide, true);
        if (GameObject* guide = Child(panelGameGuide.Get(), "TextGuide"))
            if (auto* text = guide->GetComponent<ui::Text>())
                text->SetText(Modules::GetText("playSwipeLeft"));
        Modules::run.distanceEnemy = 2;
    } else {
        ShowMissionsChallenge();
    }
}

void PageMainGame::SetupCharacterPlay() {
    if (IHeroController* h = hero()) {
        // Passes 0 where PageHighScore passes 1 for a character on show, and does so before
        // ReStart begins the run.
        h->SetupShowMenu(0);
        h->ReStart();
    }
    if (IEnemyController* e = enemy()) e->ReStart(false);
}

// ---- consumable buttons ----

void PageMainGame::CreateButtonItemBuys() {
    // Places the buttons by what the player owns. With both items the head start is at y = 0 and
    // the score booster at y = 120; a score booster alone takes y = 0, so no gap is left.
    const bool headStart = Modules::profile.totalHeadStart >= 1;
    if (headStart)
        CallButtonItemBuy(0, 0, Modules::scene.iconHeadStart, Modules::profile.totalHeadStart, "headStart");
    if (Modules::profile.totalScoreBooster >= 1)
        CallButtonItemBuy(0, headStart ? 120.0f : 0.0f, Modules::scene.iconScoreBooster,
                          Modules::profile.totalScoreBooster, "scoreBooster");
    // Runs even when the player owns neither item.
    Modules::SetAllowHoverbike(false);
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, std::string_view iconButton, int totalTime,
                                     std::string_view codeItem) {
    // Nothing is created without a template. Past that point each part is optional: a template
    // lacking its icon, number or item component still gives a button, just without that part.
    if (panelShowBuyItems.empty()) return;
    GameObject* button =
        world().Instantiate(panelShowBuyItems, containButtonBuy ? containButtonBuy->transform() : nullptr);
    if (!button) return;
    button->transform()->SetLocalPositionAndRotation({pointX, pointY, 0}, Quat::Identity());
    if (auto* buy = button->GetComponent<ButtonItemBuyBase>()) buy->codeItem = std::string(codeItem);
    // The parts are found by the child names "Icon" and "Number", so renaming them in the template
    // would leave the button without its picture or count.
    if (GameObject* icon = Child(button, "Icon"))
        if (auto* image = icon->GetComponent<ui::Image>()) image->sprite = std::string(iconButton);
    if (GameObject* number = Child(button, "Number"))
        if (auto* text = number->GetComponent<ui::Text>()) text->SetText(std::to_string(totalTime));
    FireTrigger(button, "TriOpen");
}

void PageMainGame::ReCreateButtonItemBuys() {
    // The buttons are thrown away and built again instead of being updated, so their counts and
    // positions follow the current totals; an item that has run out simply gets no button.
    if (GameObject* container = containButtonBuy.Get()) {
        // Destroying detaches a child from its parent, so take the list first.
        std::vector<Transform*> children = container->transform()->children();
        for (Transform* child : children)
            world().Destroy(child->gameObject());
    }
    CreateButtonItemBuys();
}

// ---- missions, challenge and the next score to beat ----

void PageMainGame::ShowMissionsChallenge() {
    // Empty data means that there is nothing to show, and the panel keeps the hidden state it was
    // given when play began. The values are brought up to date before the panel appears.
    if (!Modules::profile.dataMissionsUse.empty()) {
        Modules::Service<IMissions>().UpdateValueMissions();
        Show(panelMissions, true);
    }
    if (!Modules::profile.dataChallengeUse.empty()) {
        Modules::Service<IMissions>().UpdateValueChallenge();
        Show(panelChallenge, true);
        // The challenge panel goes away by itself after 2 seconds; the missions panel gets no such
        // timer here.
        Invoke(&PageMainGame::AudoHideChallenge, 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() {
    Show(panelChallenge, false);
}

// Waits for the friends' scores by checking once a second, and settles for what there is after
// maxTime empty checks. With a maxTime of 5, checks one to five each ask for another, and the
// sixth raises Runtime to 6 and gives up. Runtime is set back on both ways out, ready for the next
// run.
void PageMainGame::CheckAvatarEnemy() {
    if (!Modules::social.fbHighScore.empty()) {
        Runtime = 0;
        UpdateAvatarEnemy();
        return;
    }
    ++Runtime;
    if (Runtime > maxTime) {
        Runtime = 0;
        UpdateAvatarEnemy();
    } else {
        Invoke(&PageMainGame::CheckAvatarEnemy, 1.0f);
    }
}

void PageMainGame::UpdateAvatarEnemy() {
    GameObject* panel = nullptr;
    if (Modules::run.startViewOnline) {
        Show(panelViewEnemy, true);
        if (GameObject* view = panelViewEnemy.Get())
            if (auto* effect = view->GetComponent<IRunEffectViewEnemy>()) effect->ResetView();
        panel = panelViewEnemy.Get();
    } else {
        Show(panelHighScoreNow, true);
        panel = panelHighScoreNow.Get();
    }
    // The score to beat starts as the player's own best; a rival's score replaces it further down.
    Modules::run.totalScoreNow = Modules::profile.totalScore;
    if (Modules::run.startViewOnline) return;  // the race panel shows the opponent, not a rival to beat
    GameObject* avatarObject = Child(panel, "Avatar");
    ui::Image* avatar = avatarObject ? avatarObject->GetComponent<ui::Image>() : nullptr;
    GameObject* nameObject = Child(panel, "TextHighScore");
    ui::Text* name = nameObject ? nameObject->GetComponent<ui::Text>() : nullptr;
    // Three cases in order of preference: a rival's score to beat, then the player's own picture
    // and name, and last a neutral portrait with the plain caption.
    if (!Modules::social.fbHighScore.empty()) {
        // The last entry is the rival shown. Avatar, name and score are each taken from the back
        // of their own list, so the three lists must keep the same order or the panel would mix
        // two players.
        if (!Modules::social.fbAvatarEnemy.empty()) LoadImage(Modules::social.fbAvatarEnemy.back(), avatar);
        // Names come from other players: shown as typed, cleaned and capped (outside_text.h).
        if (name && !Modules::social.fbNameEnemy.empty())
            ShowOutsideText(*name, UpperCase(Modules::social.fbNameEnemy.back()));
        Modules::run.totalScoreNow = Modules::social.fbHighScore.back();
    } else if (!Modules::social.fbMyAvatar.empty()) {
        // With no rival, the player's own picture and name go with the own best score set above.
        if (avatar) avatar->sprite = Modules::social.fbMyAvatar;
        if (name) ShowOutsideText(*name, UpperCase(Modules::social.fbName));
    } else {
        if (avatar) avatar->sprite = Modules::scene.iconAvatarNull;
        if (name) {
            name->richText = true;  // the game's own caption again, after a name
            name->SetText(Modules::GetText("playHighScore"));
        }
    }
}

void PageMainGame::LoadImage(std::string_view url, Ref<ui::Image> target) {
    Modules::Service<IImageLoader>().LoadImage(url, target);
}

// ---- menu counters ----

void PageMainGame::EffectAddSkisKeys() {
    // Outside the menu the old values are left alone, so nothing is lost: the first check back on
    // the menu shows the whole difference at once.
    if (Modules::run.statusGame != StatusGame::menu) return;
    if (Modules::profile.totalSkis != oldValueSkis) {
        // Shows the change, not the total: going from 3 to 5 shows 2, and spending one of 5 shows
        // -1.
        Modules::ShowPanelEffectAddPoint(Modules::profile.totalSkis - oldValueSkis, Vec3::Zero(), parentSkis,
                                         0.3f);
        // The counter's text waits the same 0.3 seconds that is passed to the effect.
        Invoke(&PageMainGame::UpdateNewTotalSkis, 0.3f);
        // Stored at once instead of after the delay, so the next poll does not show the same
        // change again.
        oldValueSkis = Modules::profile.totalSkis;
    }
    if (Modules::profile.totalKey != oldValueKeys) {
        Modules::ShowPanelEffectAddPoint(Modules::profile.totalKey - oldValueKeys, Vec3::Zero(), parentKey,
                                         0.3f);
        Invoke(&PageMainGame::UpdateNewTotalKey, 0.3f);
        oldValueKeys = Modules::profile.totalKey;
    }
}

// Reads the total when the delay ends, so a further change in the meantime is already included.
void PageMainGame::UpdateNewTotalSkis() {
    SetText(textSkis, std::to_string(Modules::profile.totalSkis));
}

void PageMainGame::UpdateNewTotalKey() {
    SetText(textKey, std::to_string(Modules::profile.totalKey));
}

// Writes the key counter textTotalKeySave, not the menu's textKey, and leaves oldValueKeys alone,
// so the menu effect still shows the change later.
void PageMainGame::UpdateKeys() {
    SetText(textTotalKeySave, std::to_string(Modules::profile.totalKey));
}

// Puts the number after the translated caption with a space between. ChangeAllLanguage sets only
// the font role of this text, so its words change language the next time this is called.
void PageMainGame::UpdateNeedKeys(int total) {
    SetText(textNeedKeys, Modules::GetText("playKeyNeed") + " " + std::to_string(total));
}

// ---- touches ----

void PageMainGame::InputButtonDown() {
    const PointerInput& in = input();
    const Vec2 p = in.position();
    // Ten reference pixels scaled to the window. If the reference width were 720, a window 1440
    // pixels wide would give 1440 / 720 * 10 = 20 pixels.
    const float radius = static_cast<float>(in.screenWidth()) / Modules::tuning.KTCScenes.x * 10.0f;
    if ((p - oldTap).Length() <= radius) {
        if (IHeroController* h = hero()) h->UseSkis();
        // Forgetting the point makes a third quick tap count as a first one, so it does not use a
        // board again.
        oldTap = kNoTap;
    } else {
        oldTap = p;
        Invoke(&PageMainGame::ResetDoubleTap, 0.25f);
    }
    // Set for a double tap as well, so the second touch can still turn into a swipe.
    startPos = p;
    firstSwipe = true;
}

void PageMainGame::ResetDoubleTap() {
    oldTap = kNoTap;
}

void PageMainGame::InputButtonStay() {
    // Allows one swipe per touch: the flag goes off once a direction is recognised and comes back
    // with the next InputButtonDown.
    if (!firstSwipe) return;
    const PointerInput& in = input();
    const Vec2 p = in.position();
    const float dx = std::fabs(p.x - startPos.x);
    const float dy = std::fabs(p.y - startPos.y);
    // True while no swipe has been recorded since InputButtonUp last cleared oldSwipe; the hero's
    // move calls receive it.
    const bool first = oldSwipe.empty();
    IHeroController* h = hero();
    const char* swipe = nullptr;
    // The longer axis decides the direction, and a tie counts as vertical.
    if (dx <= dy) {
        // Each axis scales its threshold by its own window size. A threshold of 50 in a window
        // twice the reference height needs more than 100 pixels of movement.
        if (dy <= minSwipeDistY * static_cast<float>(in.screenHeight()) / Modules::tuning.KTCScenes.y) return;
        // Window pixels grow downward, so "above" is the smaller y.
        if (p.y < startPos.y)
            swipe = "up";
        else if (p.y > startPos.y)
            swipe = "down";
    } else {
        if (dx <= minSwipeDistX * static_cast<float>(in.screenWidth()) / Modules::tuning.KTCScenes.x) return;
        if (p.x > startPos.x)
            swipe = "right";
        else if (p.x < startPos.x)
            swipe = "left";
    }
    // Still null only when the touch has not moved at all, which gets past the tests above only if
    // the sensitivity has pushed the threshold below zero.
    if (!swipe) return;
    if (h) {
        // The four words begin with different letters, so the first one is enough to tell them
        // apart.
        switch (swipe[0]) {
            case 'u':
                h->MoveUp(first);
                break;
            case 'd':
                h->MoveDown(first);
                break;
            case 'r':
                h->MoveRight(first);
                break;
            default:
                h->MoveLeft(first);
                break;
        }
    }
    // The swipe counts as used even when there was no hero to move.
    oldSwipe = swipe;
    firstSwipe = false;
}

void PageMainGame::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

// ---- dialogs ----

bool PageMainGame::CheckNoMessageShow() const {
    // Looks through the known dialogs, held as pointers so that no Ref is copied. A new dialog
    // must be added to this list or to otherMessageBoxes; otherwise the back key and the pause
    // button would act underneath it, and the rating offer could open over it.
    for (const Ref<GameObject>* box :
         {&mesSetting, &mesPauseGame, &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox, &getKeysBox, &missionsBox,
          &challengeBox, &listLanguageBox, &mesCountTime, &rateBox, &shareFBBox, &inviteFBBox, &networkBox,
          &roomBox, &findOpponentsBox, &bonusFirstBox, &resultOnlineBox})
        if (IsShown(*box)) return false;
    for (const Ref<GameObject>& box : otherMessageBoxes)
        if (IsShown(box)) return false;
    if (IsShown(profileBox) || IsShown(friendsBox)) return false;
    return true;
}

void PageMainGame::ButtonSettingClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // The box is made active before its component is called and its opening trigger is fired.
    Show(mesSetting, true);
    if (GameObject* box = mesSetting.Get()) {
        if (auto* setting = box->GetComponent<IMessageSetting>()) setting->StartShowMessage();
        FireTrigger(box, "TriOpen");
    }
}

void PageMainGame::ButtonMissionsClick() {
    Modules::Service<IMissions>().StartShowMissions(true);
}

void PageMainGame::ButtonChallengeClick() {
    Modules::Service<IMissions>().StartShowChallenge(true);
}

void PageMainGame::ButtonPauseGameClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    // An online race cannot be paused from here; the click makes its sound and nothing more.
    if (Modules::run.startViewOnline) return;
    // Only a run in play pauses: not the save-me offer (its countdown would go on behind the pause box and
    // Home would leave it counting on the menu), nor under another dialog.
    if (Modules::run.statusGame != StatusGame::play || !CheckNoMessageShow()) return;
    Show(mesPauseGame, true);
    if (GameObject* box = mesPauseGame.Get()) {
        FireTrigger(box, "TriOpen");
        if (auto* pause = box->GetComponent<IMessagePauseGame>()) pause->ShowMessageBox();
    }
    // The host is told once the pause has been accepted, even if no pause box is set.
    Modules::Service<IHostCalls>().OnPanelCha();
}

void PageMainGame::ButtonRateClick() {
    Modules::PlayAudioClipFree(Modules::sounds.audioButton, false);
    if (GameObject* box = rateBox.Get()) {
        if (auto* rate = box->GetComponent<IMessageRate>()) rate->StartShowMessage();
        box->SetActive(true);
        FireTrigger(box, "TriOpen");
    }
}

// A second has passed since CheckTapNow asked for this, so the state is tested again: the player
// may have opened another page or a dialog. The test of containUIMenu catches a start already
// under way, when ClickPlayGame has hidden the menu but the status still says menu. An offer that
// fails the test is dropped until the menu is checked again.
void PageMainGame::ShowRateBox() {
    if (Modules::run.statusGame == StatusGame::menu && IsShown(containMainGame) && IsShown(containUIMenu) &&
        CheckNoMessageShow())
        ButtonRateClick();
}

}  // namespace qr
