// The end of a run and its continuation: game over (bank, best score, track position, next page), the paid
// revival, the first-time bonus, and the in-run banners and reward panel.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/io/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/modules.h"
#include "game/core/page_main_game.h"
#include "game/core/pages_api.h"
#include "game/core/run_calls_api.h"
#include "game/core/run_end_api.h"
#include "game/core/run_stats.h"
#include "game/core/seams.h"
#include "game/l10n/text_api.h"
#include "game/runner/enemy_controller_api.h"
#include "game/runner/hero_controller_api.h"
#include "game/track/barrier_controller.h"
#include "game/track/barrier_information.h"
#include "game/track/item_information.h"

namespace qr {
namespace {

// The streamer reaches the bonus-road banner through its call table.
const bool kBannerInstalled = [] {
    RunCallsApi::showMessageBonusRoad = &Modules::ShowMessageBonusRoad;
    return true;
}();

void SetActiveIf(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

GameObject* ChildAt(GameObject* parent, int index) {
    if (!parent || index < 0 || index >= parent->transform()->childCount()) return nullptr;
    return parent->transform()->GetChild(index)->gameObject();
}

ui::Text* TextAt(GameObject* parent, int index) {
    GameObject* child = ChildAt(parent, index);
    return child ? child->GetComponent<ui::Text>() : nullptr;
}

// A caption in font list A.
void SetTextA(ui::Text* text, const std::string& value) {
    if (!text) return;
    text->SetText(value);
    text->fontRole = 'A';
}

// The banner texts carry a colour effect; without one the text itself takes the colour.
void SetEndColor(ui::Text* text, Color color) {
    if (!text) return;
    if (auto* gradient = text->GetComponent<IGradient>())
        gradient->SetEndColor(color);
    else
        text->color = color;
}

void PlayPanelState(GameObject* panel, std::string_view state) {
    if (!panel) return;
    if (auto* animator = panel->GetComponent<Animator>()) animator->Play(state);
}

// The main screen of the running scene (rare calls only: it walks the objects).
PageMainGame* FindPageMainGame() {
    if (!Modules::world) return nullptr;
    for (const auto& object : Modules::world->objects())
        if (object && object->IsAlive())
            if (auto* page = object->GetComponent<PageMainGame>()) return page;
    return nullptr;
}

IHeroController* Runner() {
    GameObject* hero = Modules::mainCharacter.Get();
    return hero ? hero->GetComponent<IHeroController>() : nullptr;
}

template <class Page>
void OpenPageAfterRun(const Ref<GameObject>& container) {
    GameObject* box = container.Get();
    Page* page = nullptr;
    if (box)
        if (Transform* camera = box->transform()->Find("MainCamera"))
            page = camera->gameObject()->GetComponent<Page>();
    if (!page) {
        // No page to show: back to the main screen rather than leaving the player on an empty screen.
        Log::Warning("game over: the page to open is missing; back to the main screen");
        if (PageMainGame* main = FindPageMainGame()) main->ResetGame();
        return;
    }
    box->SetActive(true);
    SetActiveIf(Modules::containMainGame, false);
    page->CallStart();
}

bool ClearedByRevival(TypeItems type) {
    return type != TypeItems::nextGate && type != TypeItems::startTunner && type != TypeItems::endTunner;
}

// Resets and hides the obstacles and pickups near the hero so the revived run starts clear.
void ClearWayAround(Vec3 center, float radius) {
    if (!Modules::world) return;
    // Kept from one revival to the next, so a revival does not allocate the list again.
    static std::vector<Ref<Collider>> found;
    Modules::world->System<PhysicsWorld>().OverlapSphere(center, radius, LayerMask::All(), found);
    for (const Ref<Collider>& collider : found) {
        Collider* c = collider.Get();
        if (!c) continue;
        GameObject* object = c->gameObject();
        if (auto* barrier = object->GetComponent<BarrierInformation>()) {
            GameObject* parent = barrier->parentBarrier.Get();
            if (parent && !barrier->neverDestroy) {
                if (auto* controller = parent->GetComponent<BarrierController>()) controller->ResetBarrier();
                parent->SetActive(false);
            }
        }
        if (auto* item = object->GetComponent<ItemInformation>()) {
            if (ClearedByRevival(item->typeItem)) {
                item->ResetItem();
                object->SetActive(false);
            }
        }
    }
}

}  // namespace

int RunEndApi::RevivalPrice() {
    if (Modules::timeSaveMe <= 0) return 1;
    if (Modules::timeSaveMe >= 31) return std::numeric_limits<int>::max();
    return static_cast<int>(std::int64_t{1} << Modules::timeSaveMe);
}

void RunEndApi::OpenSaveMeBox() {
    GameObject* box = Modules::mesSaveMeBox.Get();
    if (!box) return;
    box->SetActive(true);
    if (gameSeams.engine.setAnimatorTrigger) gameSeams.engine.setAnimatorTrigger(*box, "TriOpen");
    if (auto* offer = box->GetComponent<IMessageSaveMe>()) offer->StartShowMessage();
}

void Modules::HandleGameOver() {
    UpdateIndexRunTerrain();
    showScorePlay = true;
    totalCoin += coinPlayer;
    SaveCoin();
    if (scorePlayer > totalScore) {
        totalScore = scorePlayer;
        SaveScore();
        OpenPageAfterRun<IPageHighScore>(containHighScore);
    } else if (totalMysteryBox >= 1) {
        nextPageOpenBox = "ShowAchievement";
        OpenPageAfterRun<IPageOpenMysteryBox>(containOpenBox);
    } else {
        OpenPageAfterRun<IPageAchievement>(containAchievement);
    }
}

bool Modules::HandleReborn() {
    const int price = RunEndApi::RevivalPrice();
    if (totalKey < price) return false;
    totalKey -= price;
    SaveKey();
    RunStats::Revival();

    GameObject* heroObject = mainCharacter.Get();
    if (heroObject && RunEndApi::resetItemUse) RunEndApi::resetItemUse(*heroObject);
    RebornGame();
    if (IHeroController* hero = Runner()) hero->ReStart();

    if (GameObject* effect = parReborn.Get()) {
        effect->SetActive(true);
        if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
    }
    PlayAudioClipFree(audioParReborn, false);

    if (heroObject) ClearWayAround(heroObject->transform()->position(), rangeReborn * speedGame);

    if (PageMainGame* page = FindPageMainGame())
        if (IEnemyController* chaser = page->enemy()) chaser->ReStart(false);

    if (heroObject && RunEndApi::setStatusHeroRun) RunEndApi::setStatusHeroRun(*heroObject);
    return true;
}

void Modules::ShowBonusFirst() {
    totalCoin += 5000;
    SaveCoin();
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    if (GameObject* box = bonusFirstBox.Get()) {
        box->SetActive(true);
        if (gameSeams.engine.setAnimatorTrigger) gameSeams.engine.setAnimatorTrigger(*box, "TriOpen");
    }
}

void Modules::ShowMessageBonusRoad(int typeMessage) {
    GameObject* panel = panelTextEffectBonus.Get();
    if (!panel) return;
    if (panel->activeSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
    panel->SetActive(true);
    GameObject* texts = ChildAt(panel, 1);
    constexpr Color kOrange{1, 0.59f, 0, 1};
    ui::Text* upper = TextAt(texts, 0);
    ui::Text* lower = TextAt(texts, 1);
    SetTextA(upper, TextApi::Get("playBonus"));
    SetTextA(lower, TextApi::Get("playRoad"));
    SetEndColor(upper, kOrange);
    SetEndColor(lower, kOrange);
    PlayPanelState(panel, "TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}

void Modules::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    GameObject* panel = panelTextEffectWinLose.Get();
    if (!panel) return;
    panel->SetActive(true);
    GameObject* texts = ChildAt(panel, 1);
    ui::Text* main = TextAt(texts, 0);
    if (typeMessage == 1) {
        SetTextA(main, TextApi::Get("playYouLose"));
        SetEndColor(main, {1, 0, 0, 1});
    } else if (typeMessage == 0) {
        SetTextA(main, TextApi::Get("playYouWin"));
        SetEndColor(main, {0, 1, 0, 1});
    }
    GameObject* title = ChildAt(texts, 1);
    GameObject* bonus = ChildAt(texts, 2);
    if (valueBonus < 1 || textTitle.empty()) {
        if (title) title->SetActive(false);
        if (bonus) bonus->SetActive(false);
    } else {
        if (title) title->SetActive(true);
        if (bonus) bonus->SetActive(true);
        SetTextA(TextAt(texts, 1), textTitle);
        SetTextA(TextAt(texts, 2), "+" + std::to_string(valueBonus) + " " + TextApi::Get("playCoins"));
        totalCoin += valueBonus;
        SaveCoin();
    }
    PlayPanelState(panel, "TextEffectWinLoseRun");
}

void Modules::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, Vec3) {
    GameObject* panel = panelBonus.Get();
    if (panel) panel->SetActive(true);
    GameObject* content = ChildAt(panel, 1);
    if (GameObject* titleObject = ChildAt(content, 2)) {
        if (title.empty())
            titleObject->SetActive(false);
        else
            SetTextA(titleObject->GetComponent<ui::Text>(), title);
    }

    int paid = valueBonus;
    switch (indexBonus) {
        case 0: {
            const int atLeast = std::max(valueBonus, 100);
            paid = Mathf::RoundToInt(static_cast<double>(atLeast) / 100.0) * 100;
            totalCoin += paid;
            SaveCoin();
            break;
        }
        case 1:
            totalKey += valueBonus;
            SaveKey();
            break;
        case 2:
            totalSkis = std::min(totalSkis + valueBonus, maxHoverboard);
            SaveSkis();
            break;
        case 3:
            totalHeadStart = std::min(totalHeadStart + valueBonus, maxHeadstart);
            SaveHeadStart();
            if (PageMainGame* page = FindPageMainGame()) page->ReCreateButtonItemBuys();
            break;
        case 4:
            totalScoreBooster = std::min(totalScoreBooster + valueBonus, maxScorebooster);
            SaveScoreBooster();
            if (PageMainGame* page = FindPageMainGame()) page->ReCreateButtonItemBuys();
            break;
        default:
            Log::Warning("reward of unknown kind ", indexBonus, " not paid");
            return;
    }

    if (GameObject* icon = ChildAt(content, 0))
        if (auto* image = icon->GetComponent<ui::Image>())
            if (indexBonus < static_cast<int>(listIconBonus.size()))
                image->sprite = listIconBonus[static_cast<std::size_t>(indexBonus)];
    if (ui::Text* amount = TextAt(content, 1)) amount->SetText("x" + std::to_string(paid));
}

}  // namespace qr
