#include "game/core/page_main_game.h"

#include <cctype>
#include <cmath>
#include <map>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/pages_api.h"
#include "game/core/scene_effects_api.h"
#include "game/core/seams.h"
#include "game/economy/missions_api.h"
#include "game/economy/model_items_api.h"
#include "game/l10n/text_api.h"
#include "game/platform/pointer_input.h"
#include "game/runner/camera_controller_api.h"
#include "game/runner/enemy_controller_api.h"
#include "game/runner/hero_controller_api.h"
#include "game/track/terrain_controller.h"

namespace qr {
namespace {

constexpr Vec2 kNoTap{-1000, -1000};
constexpr float kIntroWalkSpeed = 7.5f;  // units per second of the hero and the chaser in the start intro

void Show(const Ref<GameObject>& object, bool value) {
    if (GameObject* o = object.Get()) o->SetActive(value);
}

bool IsShown(const Ref<GameObject>& object) {
    GameObject* o = object.Get();
    return o && o->activeSelf();
}

void SetText(const Ref<ui::Text>& text, std::string value) {
    if (ui::Text* t = text.Get()) t->SetText(std::move(value));
}

void FireTrigger(GameObject* object, std::string_view trigger) {
    if (object && gameSeams.engine.setAnimatorTrigger) gameSeams.engine.setAnimatorTrigger(*object, trigger);
}

std::string UpperCase(std::string text) {
    // ASCII only: names in other scripts have no case to change, and bytes of UTF-8 sequences stay intact.
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

GameObject* Child(GameObject* parent, std::string_view name) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
}

// Codes of the character and board templates, read once from a copy: templates are builders, so the only
// way to read a field of one is to build it.
template <class Catalogue>
const std::string& TemplateCode(World& world, const std::string& prefab, std::string Catalogue::*code) {
    static std::map<std::string, std::string, std::less<>> codes;
    auto it = codes.find(prefab);
    if (it != codes.end()) return it->second;
    std::string value;
    if (GameObject* copy = world.Instantiate(prefab)) {
        if (auto* c = copy->GetComponent<Catalogue>()) value = c->*code;
        world.Destroy(copy);
    }
    return codes.emplace(prefab, std::move(value)).first->second;
}

}  // namespace

PointerInput& PageMainGame::input() const {
    return world().System<PointerInput>();
}

IHeroController* PageMainGame::hero() const {
    GameObject* h = Modules::mainCharacter.Get();
    return h ? h->GetComponent<IHeroController>() : nullptr;
}

IEnemyController* PageMainGame::enemy() const {
    GameObject* e = createEnemyLeft.Get();
    return e ? e->GetComponent<IEnemyController>() : nullptr;
}

// ---- start-up ----

void PageMainGame::Awake() {
    if (!Modules::world) Modules::world = &world();
    originSwipeDistY = minSwipeDistY;
    originSwipeDistX = minSwipeDistX;
    UpdateValueSensitivity();
    HandOverToModules();
    ChangeAllLanguage();
}

void PageMainGame::UpdateValueSensitivity() {
    // 50 keeps the scene's thresholds; every 5 points of sensitivity above it take one reference pixel off.
    const int d = Mathf::RoundToInt(2.0 * (50 - Modules::valueSensitivity) / 10.0);
    minSwipeDistY = originSwipeDistY + static_cast<float>(d);
    minSwipeDistX = originSwipeDistX + static_cast<float>(d);
}

void PageMainGame::HandOverToModules() {
    Modules::containMainGame = containMainGame;
    Modules::containHeroConstruct = containHeroConstruct;
    Modules::containAchievement = containAchievement;
    Modules::containShopItem = containShopItem;
    Modules::containHighScore = containHighScore;
    Modules::containOpenBox = containOpenBox;
    Modules::textCoinPlay = textCoinPlay;
    Modules::textScorePlay = textScorePlay;
    Modules::textXPointPlay = textXPointPlay;
    Modules::textHighScore = textHighScore;
    Modules::containMesItems = containMesItems;
    Modules::containButtonBuy = containButtonBuy;
    Modules::containEffectAddPoint = containEffectAddPoint;
    Modules::panelShowEatItemsLeft = panelShowEatItemsLeft;
    Modules::panelShowEatItemsRight = panelShowEatItemsRight;
    Modules::panelEffectAddPoint = panelEffectAddPoint;
    Modules::panelHighScoreNow = panelHighScoreNow;
    Modules::panelViewEnemy = panelViewEnemy;
    Modules::panelGameGuide = panelGameGuide;
    Modules::panelMissions = panelMissions;
    Modules::panelChallenge = panelChallenge;
    Modules::panelBonus = panelBonus;
    Modules::panelCrackGlass = panelCrackGlass;
    Modules::panelFakeCity = panelFakeCity;
    Modules::panelBGEffectBonus = panelBGEffectBonus;
    Modules::panelTextEffectBonus = panelTextEffectBonus;
    Modules::panelTextEffectWinLose = panelTextEffectWinLose;
    Modules::parentResultOnline = parentResultOnline;
    Modules::itemShoeLeft = itemShoeLeft;
    Modules::itemShoeRight = itemShoeRight;
    Modules::itemMagnet = itemMagnet;
    Modules::itemRocket = itemRocket;
    Modules::itemCable = itemCable;
    Modules::parSpeedFly = parSpeedFly;
    Modules::parReborn = parReborn;
    Modules::parSkisCollider = parSkisCollider;
    Modules::mesSaveMeBox = mesSaveMeBox;
    Modules::mesNotEnoughKey = mesNotEnoughKey;
    Modules::bonusFirstBox = bonusFirstBox;
    Modules::resultOnlineBox = resultOnlineBox;
}

void PageMainGame::ChangeAllLanguage() {
    PagesApi::ChangeAllLanguage(*this);
}

void PageMainGame::Start() {
    InvokeRepeating(&PageMainGame::EffectAddSkisKeys, 2.0f, 2.0f);
    ResetGame();
}

// ---- the main screen reset ----

void PageMainGame::ResetGame() {
    // 1. Effects.
    EffectsApi::StopParticles(parSpeedFly.Get());
    // Modules.SetStatusButShareVideo(butShareVideo) has no effect in this game.
    // 2. Menu, not HUD.
    Show(rateBox, false);
    Show(containUIMenu, true);
    Show(containUIPlay, false);
    // 3.
    SetText(textCoinPlay, "0");
    // 4. Menu music.
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, transform());
    // 5. The main screen's own transition back to the menu.
    // The animator stays enabled in this engine; firing the trigger is what restarts the menu transition.
    FireTrigger(gameObject(), "TriReset");
    // 6. Pages.
    Show(containMainGame, true);
    Show(containHeroConstruct, false);
    Show(containAchievement, false);
    Show(containShopItem, false);
    Show(containHighScore, false);
    Show(containOpenBox, false);
    // 7. Mission and challenge buttons.
    if (auto* missions = GetComponent<IMissionsController>()) missions->StartShowMessage(false);
    if (auto* challenge = GetComponent<IChallengeController>()) challenge->StartShowMessage(false);
    // 8. Menu counters.
    SetText(textTotalSkis, std::to_string(Modules::totalSkis));
    SetText(textTotalKeys, std::to_string(Modules::totalKey));
    // The rival panel belongs to the run that is ending; a late poll must not show it on the menu.
    CancelInvoke(&PageMainGame::CheckAvatarEnemy);
    Runtime = 0;
    mesAniStart = false;
    // 9. The shared record.
    Modules::ResetGame();
    // 10. Track, camera, fog.
    if (auto* terrain = GetComponent<TerrainController>()) terrain->ResetTerrain();
    if (auto* camera = GetComponent<ICameraController>()) camera->CallStart();
    if (auto* fog = GetComponent<IFogController>()) {
        fog->ResetValue();
        fog->SetEnabled(false);
    }
    // 11, 12.
    CreateCharacters();
    CheckTapNow();
}

void PageMainGame::CreateCharacters() {
    World& w = world();
    const float ground = Modules::pointHeroTerrain;
    // 1. Camera rig.
    if (GameObject* cam = parentCam.Get()) cam->transform()->SetPosition({0, ground, 0});
    // 2. The hero of the last run goes.
    if (GameObject* old = Modules::mainCharacter.Get()) {
        if (auto* shadow = old->GetComponent<IShadowFixed>()) shadow->RemoveShadow();
        w.Destroy(old);
    }
    Modules::mainCharacter = nullptr;
    // 3. The selected character, standing on the menu.
    IHeroController* newHero = nullptr;
    for (const std::string& prefab : Modules::listHeroUse) {
        if (TemplateCode(w, prefab, &IHeroController::idHero) != Modules::codeHeroUse) continue;
        GameObject* copy = w.Instantiate(prefab, containMainGame ? containMainGame->transform() : nullptr);
        if (!copy) break;
        copy->transform()->SetPosition({0, ground + 0.3f, 0});
        Modules::mainCharacter = copy;
        newHero = copy->GetComponent<IHeroController>();
        if (newHero) newHero->CallAniMenu(newHero->aniActionMenu, 1, true);
        break;
    }
    // 4. Its hoverboard.
    if (newHero) {
        for (const std::string& prefab : Modules::listSkisUse) {
            if (TemplateCode(w, prefab, &SkisControllerBase::idSkis) != Modules::codeSkisUse) continue;
            newHero->mySkis = prefab;
            break;
        }
    }
    // 5. The police car, on the first segment of the track.
    CancelInvoke(&PageMainGame::HideCarPolice);
    if (!policeCar.empty()) {
        if (GameObject* oldCar = carPolice.Get()) w.Destroy(oldCar);
        Transform* parent = nullptr;
        if (auto* terrain = GetComponent<TerrainController>())
            if (!terrain->listShowTerrain.empty())
                if (GameObject* first = terrain->listShowTerrain.front().Get()) parent = first->transform();
        carPolice = w.Instantiate(policeCar, pointPoliceCar + Vec3{0, ground, 0}, Quat::Identity(), parent);
    }
    // 6. The menu hero stands on its board.
    if (newHero && !newHero->mySkis.empty())
        ModelItemsApi::SetModelUseItem(*newHero->gameObject(), newHero->codeBody, newHero->mySkis, "Skis",
                                       true);
    // 7. The chaser.
    if (GameObject* oldEnemy = createEnemyLeft.Get()) w.Destroy(oldEnemy);
    createEnemyLeft = nullptr;
    if (!enemyLeft.empty()) {
        createEnemyLeft = w.Instantiate(enemyLeft, pointStartEnemyLeft + Vec3{0, ground, 0}, Quat::Identity(),
                                        containMainGame ? containMainGame->transform() : nullptr);
        if (IEnemyController* e = enemy()) e->CallAniMenu(e->aniIdleStart, 1);
    }
}

void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
    } else if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) {
        Invoke(&PageMainGame::ShowRateBox, 1.0f);
    }
}

// ---- tap to play ----

void PageMainGame::ClickPlayGame(bool playAudio) {
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    FireTrigger(gameObject(), "TriPlay");
    Show(rateBox, false);
    Show(containUIMenu, false);
}

void PageMainGame::StartMainGame() {
    Modules::statusGame = StatusGame::start;
    SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    if (IHeroController* h = hero()) {
        GameObject& body = *h->gameObject();
        ModelItemsApi::RemoveModelUseItem(body, "Skis");
        pointHeroTarget = body.transform()->position();
        if (GameObject* mark = h->pointShowHero.Get()) {
            Vec3 p = mark->transform()->position();
            body.transform()->SetPosition({p.x, Modules::pointHeroTerrain, p.z});
        }
        for (const Ref<GameObject>& part : h->listObjectHide)
            Show(part, false);
        timeAniStart = h->CallAniMenu(h->aniOhNoMenu, 1, false);
    }
    runTimeAniStart = 0;
    mesAniStart = true;
    if (IEnemyController* e = enemy()) {
        e->CallAniMenu(e->aniRun, 1);
        pointEnemyLeftTarget = {e->pointX, e->transform()->position().y, e->pointZNear};
    }
    Invoke(&PageMainGame::HideCarPolice, 5.0f);
}

void PageMainGame::HideCarPolice() {
    Show(carPolice, false);
}

// ---- the frame step ----

void PageMainGame::Update() {
    // Paused: touches are dropped and the swipe state cleared every frame.
    if (time().timeScale() == 0) {
        InputButtonUp();
        return;
    }
    if (input().GetBackKeyDown()) {
        if (!CheckNoMessageShow()) return;  // the open dialog handles the key itself
        if (Modules::statusGame == StatusGame::play)
            ButtonPauseGameClick();
        else if (Modules::statusGame == StatusGame::menu)
            ButtonSettingClick();
    }
    if (mesAniStart) StepStartIntro();
}

void PageMainGame::StepStartIntro() {
    const float dt = time().deltaTime();
    if (runTimeAniStart < timeAniStart) {
        const float step = kIntroWalkSpeed * dt;
        if (IHeroController* h = hero()) {
            Transform* t = h->transform();
            t->SetPosition(Vec3::MoveTowards(t->position(), pointHeroTarget, step));
        }
        if (IEnemyController* e = enemy()) {
            Transform* t = e->transform();
            t->SetPosition(Vec3::MoveTowards(t->position(), pointEnemyLeftTarget, step));
        }
        runTimeAniStart += dt;
        return;
    }
    // The intro is over: the player has the hero.
    mesAniStart = false;
    if (IHeroController* h = hero()) h->transform()->SetPosition(pointHeroTarget);
    Modules::statusGame = StatusGame::play;
    Show(containUIPlay, true);
    if (GameObject* pause = buttonPause.Get()) {
        const bool online = Modules::startViewOnline;
        if (auto* status = pause->GetComponent<IButtonStatus>()) {
            online ? status->Disable() : status->Enable();
        } else if (auto* button = pause->GetComponent<ui::Button>()) {
            button->interactable = !online;
        }
    }
    CreateButtonItemBuys();
    SetupCharacterPlay();
    Invoke(&PageMainGame::CheckAvatarEnemy, 1.0f);
    Show(panelMissions, false);
    Show(panelChallenge, false);

    if (Modules::gameGuide == "YES") {
        if (Modules::startViewOnline) {
            Modules::gameGuide = "NO";  // in memory only: the tutorial waits for an ordinary run
            return;
        }
        Modules::SetAllowHoverbike(false);
        Show(panelGameGuide, true);
        if (GameObject* guide = Child(panelGameGuide.Get(), "TextGuide"))
            if (auto* text = guide->GetComponent<ui::Text>()) text->SetText(TextApi::Get("playSwipeLeft"));
        Modules::distanceEnemy = 2;
    } else {
        ShowMissionsChallenge();
    }
}

void PageMainGame::SetupCharacterPlay() {
    if (IHeroController* h = hero()) {
        h->SetupShowMenu(0);
        h->ReStart();
    }
    if (IEnemyController* e = enemy()) e->ReStart(false);
}

// ---- consumable buttons ----

void PageMainGame::CreateButtonItemBuys() {
    const bool headStart = Modules::totalHeadStart >= 1;
    if (headStart) CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
    if (Modules::totalScoreBooster >= 1)
        CallButtonItemBuy(0, headStart ? 120.0f : 0.0f, Modules::iconScoreBooster, Modules::totalScoreBooster,
                          "scoreBooster");
    Modules::SetAllowHoverbike(false);
}

void PageMainGame::CallButtonItemBuy(float pointX, float pointY, std::string_view iconButton, int totalTime,
                                     std::string_view codeItem) {
    if (panelShowBuyItems.empty()) return;
    GameObject* button =
        world().Instantiate(panelShowBuyItems, containButtonBuy ? containButtonBuy->transform() : nullptr);
    if (!button) return;
    button->transform()->SetLocalPositionAndRotation({pointX, pointY, 0}, Quat::Identity());
    if (auto* buy = button->GetComponent<ButtonItemBuyBase>()) buy->codeItem = std::string(codeItem);
    if (GameObject* icon = Child(button, "Icon"))
        if (auto* image = icon->GetComponent<ui::Image>()) image->sprite = std::string(iconButton);
    if (GameObject* number = Child(button, "Number"))
        if (auto* text = number->GetComponent<ui::Text>()) text->SetText(std::to_string(totalTime));
    FireTrigger(button, "TriOpen");
}

void PageMainGame::ReCreateButtonItemBuys() {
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
    if (!Modules::dataMissionsUse.empty()) {
        MissionsApi::UpdateValueMissions();
        Show(panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        MissionsApi::UpdateValueChallenge();
        Show(panelChallenge, true);
        Invoke(&PageMainGame::AudoHideChallenge, 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() {
    Show(panelChallenge, false);
}

void PageMainGame::CheckAvatarEnemy() {
    if (!Modules::fbHighScore.empty()) {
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
    if (Modules::startViewOnline) {
        Show(panelViewEnemy, true);
        if (GameObject* view = panelViewEnemy.Get())
            if (auto* effect = view->GetComponent<IRunEffectViewEnemy>()) effect->ResetView();
        panel = panelViewEnemy.Get();
    } else {
        Show(panelHighScoreNow, true);
        panel = panelHighScoreNow.Get();
    }
    Modules::totalScoreNow = Modules::totalScore;
    GameObject* avatarObject = Child(panel, "Avatar");
    ui::Image* avatar = avatarObject ? avatarObject->GetComponent<ui::Image>() : nullptr;
    GameObject* nameObject = Child(panel, "TextHighScore");
    ui::Text* name = nameObject ? nameObject->GetComponent<ui::Text>() : nullptr;
    if (!Modules::fbHighScore.empty()) {
        if (!Modules::fbAvatarEnemy.empty()) LoadImage(Modules::fbAvatarEnemy.back(), avatar);
        if (name && !Modules::fbNameEnemy.empty()) name->SetText(UpperCase(Modules::fbNameEnemy.back()));
        Modules::totalScoreNow = Modules::fbHighScore.back();
    } else if (!Modules::fbMyAvatar.empty()) {
        if (avatar) avatar->sprite = Modules::fbMyAvatar;
        if (name) name->SetText(UpperCase(Modules::fbName));
    } else {
        if (avatar) avatar->sprite = Modules::iconAvatarNull;
        if (name) name->SetText(TextApi::Get("playHighScore"));
    }
}

void PageMainGame::LoadImage(std::string_view url, Ref<ui::Image> target) {
    PagesApi::LoadImage(url, target);
}

// ---- menu counters ----

void PageMainGame::EffectAddSkisKeys() {
    if (Modules::statusGame != StatusGame::menu) return;
    if (Modules::totalSkis != oldValueSkis) {
        Modules::ShowPanelEffectAddPoint(Modules::totalSkis - oldValueSkis, Vec3::Zero(), parentSkis, 0.3f);
        Invoke(&PageMainGame::UpdateNewTotalSkis, 0.3f);
        oldValueSkis = Modules::totalSkis;
    }
    if (Modules::totalKey != oldValueKeys) {
        Modules::ShowPanelEffectAddPoint(Modules::totalKey - oldValueKeys, Vec3::Zero(), parentKey, 0.3f);
        Invoke(&PageMainGame::UpdateNewTotalKey, 0.3f);
        oldValueKeys = Modules::totalKey;
    }
}

void PageMainGame::UpdateNewTotalSkis() {
    SetText(textSkis, std::to_string(Modules::totalSkis));
}

void PageMainGame::UpdateNewTotalKey() {
    SetText(textKey, std::to_string(Modules::totalKey));
}

void PageMainGame::UpdateKeys() {
    SetText(textTotalKeySave, std::to_string(Modules::totalKey));
}

void PageMainGame::UpdateNeedKeys(int total) {
    SetText(textNeedKeys, TextApi::Get("playKeyNeed") + " " + std::to_string(total));
}

// ---- touches ----

void PageMainGame::InputButtonDown() {
    const PointerInput& in = input();
    const Vec2 p = in.position();
    const float radius = static_cast<float>(in.screenWidth()) / Modules::KTCScenes.x * 10.0f;
    if ((p - oldTap).Length() <= radius) {
        if (IHeroController* h = hero()) h->UseSkis();
        oldTap = kNoTap;
    } else {
        oldTap = p;
        Invoke(&PageMainGame::ResetDoubleTap, 0.25f);
    }
    startPos = p;
    firstSwipe = true;
}

void PageMainGame::ResetDoubleTap() {
    oldTap = kNoTap;
}

void PageMainGame::InputButtonStay() {
    if (!firstSwipe) return;
    const PointerInput& in = input();
    const Vec2 p = in.position();
    const float dx = std::fabs(p.x - startPos.x);
    const float dy = std::fabs(p.y - startPos.y);
    const bool first = oldSwipe.empty();
    IHeroController* h = hero();
    const char* swipe = nullptr;
    if (dx <= dy) {
        if (dy <= minSwipeDistY * static_cast<float>(in.screenHeight()) / Modules::KTCScenes.y) return;
        // Window pixels grow downward, so "above" is the smaller y.
        if (p.y < startPos.y)
            swipe = "up";
        else if (p.y > startPos.y)
            swipe = "down";
    } else {
        if (dx <= minSwipeDistX * static_cast<float>(in.screenWidth()) / Modules::KTCScenes.x) return;
        if (p.x > startPos.x)
            swipe = "right";
        else if (p.x < startPos.x)
            swipe = "left";
    }
    if (!swipe) return;
    if (h) {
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
    oldSwipe = swipe;
    firstSwipe = false;
}

void PageMainGame::InputButtonUp() {
    firstSwipe = false;
    oldSwipe.clear();
}

// ---- dialogs ----

bool PageMainGame::CheckNoMessageShow() const {
    for (const Ref<GameObject>* box :
         {&mesSetting, &mesPauseGame, &mesSaveMeBox, &mesNotEnoughKey, &getSkisBox, &getKeysBox, &missionsBox,
          &challengeBox, &listLanguageBox, &mesCountTime, &rateBox, &shareFBBox, &inviteFBBox, &networkBox,
          &roomBox, &findOpponentsBox, &bonusFirstBox, &resultOnlineBox})
        if (IsShown(*box)) return false;
    return true;
}

void PageMainGame::ButtonSettingClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Show(mesSetting, true);
    if (GameObject* box = mesSetting.Get()) {
        if (auto* setting = box->GetComponent<IMessageSetting>()) setting->StartShowMessage();
        FireTrigger(box, "TriOpen");
    }
}

void PageMainGame::ButtonPauseGameClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (Modules::startViewOnline) return;
    Show(mesPauseGame, true);
    if (GameObject* box = mesPauseGame.Get()) {
        FireTrigger(box, "TriOpen");
        if (auto* pause = box->GetComponent<IMessagePauseGame>()) pause->ShowMessageBox();
    }
    PagesApi::OnPanelCha();
}

void PageMainGame::ButtonRateClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (GameObject* box = rateBox.Get()) {
        if (auto* rate = box->GetComponent<IMessageRate>()) rate->StartShowMessage();
        box->SetActive(true);
        FireTrigger(box, "TriOpen");
    }
}

void PageMainGame::ShowRateBox() {
    if (Modules::statusGame == StatusGame::menu && IsShown(containMainGame) && IsShown(containUIMenu) &&
        CheckNoMessageShow())
        ButtonRateClick();
}

}  // namespace qr
