// RunEnd: the end of a run and its continuation: game over (bank, best score, track position, next page),
// the paid revival, the first-time bonus, and the in-run banners and reward panel.
#include "game/core/run_end.h"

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
#include "game/core/page_main_game.h"
#include "game/core/pages_api.h"
#include "game/runner/hero_controller.h"
#include "game/state/enemy_controller_api.h"
#include "game/state/hero_controller_api.h"
#include "game/state/modules.h"
#include "game/state/run_stats.h"
#include "game/state/save_load_data.h"
#include "game/state/scene_components.h"
#include "game/state/services.h"
#include "game/track/barrier_controller.h"
#include "game/track/barrier_information.h"
#include "game/track/item_information.h"
#include "game/track/track_position.h"

namespace qr {
namespace {

void SetActiveIf(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.Get()) o->SetActive(active);
}

// A null parent or an index out of range gives null, so lookups can be nested without a check at
// each level. The banner code below relies on this when a panel lacks some of its children.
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

HeroController* Runner() {
    GameObject* hero = Modules::scene.mainCharacter.Get();
    return hero ? hero->GetComponent<HeroController>() : nullptr;
}

// total + amount, held at the int range (totals are saved as ints; a huge saved total must not overflow).
int AddSaturating(int total, int amount) {
    // Added in 64 bits and then clamped: 2147483600 + 100 becomes 2147483647 instead of wrapping.
    // The lower bound applies too, so -50 + 20 gives 0.
    const std::int64_t sum = std::int64_t{total} + amount;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

// The page component is expected on the container's child named "MainCamera". It is looked up
// before anything is switched, so a failed lookup leaves both screens as they were for the
// fallback.
template <class Page>
void OpenPageAfterRun(const Ref<GameObject>& container, PageMainGame* main) {
    GameObject* box = container.Get();
    Page* page = nullptr;
    if (box)
        if (Transform* camera = box->transform()->Find("MainCamera"))
            page = camera->gameObject()->GetComponent<Page>();
    if (!page) {
        // No page to show: back to the main screen rather than leaving the player on an empty screen.
        Log::Warning("game over: the page to open is missing; back to the main screen");
        if (main) main->ResetGame();
        return;
    }
    // The container is activated before CallStart, so the page starts on an object that is already
    // switched on.
    box->SetActive(true);
    SetActiveIf(Modules::scene.containMainGame, false);
    page->CallStart();
}

// Items of these three kinds are left untouched by a revival, even inside the cleared radius;
// other kinds are reset and hidden.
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
            // The collider may be just one part of an obstacle, so the whole is reset and hidden
            // through parentBarrier. Obstacles marked neverDestroy, or without a parent, stay
            // where they are. An obstacle with several colliders in range passes here once for
            // each.
            if (parent && !barrier->neverDestroy) {
                if (auto* controller = parent->GetComponent<BarrierController>()) controller->ResetBarrier();
                parent->SetActive(false);
            }
        }
        // Not an else branch: an object carrying both components is handled as an obstacle and as
        // an item.
        if (auto* item = object->GetComponent<ItemInformation>()) {
            if (ClearedByRevival(item->typeItem)) {
                item->ResetItem();
                object->SetActive(false);
            }
        }
    }
}

}  // namespace

void RunEnd::OnDestroy() {
    GameServices::Of(world()).Withdraw<IRunEnd>(*this);
}

// The price in keys doubles with timeSaveMe: 0 costs 1, 1 costs 2, 3 costs 8 and 30 costs
// 1073741824. From 31 on the power of two no longer fits an int, so the price stays at the int
// maximum.
int RunEnd::RevivalPrice() const {
    if (Modules::run.timeSaveMe <= 0) return 1;
    if (Modules::run.timeSaveMe >= 31) return std::numeric_limits<int>::max();
    return static_cast<int>(std::int64_t{1} << Modules::run.timeSaveMe);
}

void RunEnd::OpenSaveMeBox() {
    GameObject* box = Modules::scene.mesSaveMeBox.Get();
    if (!box) return;
    box->SetActive(true);
    FireTrigger(*box, "TriOpen");
    if (auto* offer = box->GetComponent<IMessageSaveMe>()) offer->StartShowMessage();
}

// Adds the run's coins to the saved total and returns true only for a new best score. The run's
// coins are not cleared here, so call it once per run; HandleGameOver already does so itself.
bool RunEnd::BankRun() {
    PlayerProfile& profile = Modules::profile;
    const RunState& run = Modules::run;
    // Lives until either return, so the coins and a new best score are committed together.
    SaveLoadData::Transaction together;
    TrackPosition::UpdateIndexRunTerrain();
    profile.totalCoin = AddSaturating(profile.totalCoin, run.coinPlayer);
    Modules::Save(profile.totalCoin);
    // Equalling the best is no record: 500 against a saved 500 returns false. The coins are
    // already banked by this point.
    if (run.scorePlayer <= profile.totalScore) return false;
    profile.totalScore = run.scorePlayer;
    Modules::Save(profile.totalScore);
    return true;
}

// Banks the run, then opens one page by priority: a new best score comes first, then collected
// mystery boxes, then the achievement page.
void RunEnd::HandleGameOver() {
    RunState& run = Modules::run;
    const SceneRefs& scene = Modules::scene;
    run.showScorePlay = true;
    if (BankRun()) {
        OpenPageAfterRun<IPageHighScore>(scene.containHighScore, page.Get());
    } else if (run.totalMysteryBox >= 1) {
        // Set before the box page's CallStart runs, so the follow-up page is already known by
        // then.
        run.nextPageOpenBox = "ShowAchievement";
        OpenPageAfterRun<IPageOpenMysteryBox>(scene.containOpenBox, page.Get());
    } else {
        OpenPageAfterRun<IPageAchievement>(scene.containAchievement, page.Get());
    }
}

// Returns false with nothing changed when the player has too few keys. Otherwise the keys are
// taken and saved first, and the run is revived after that.
bool RunEnd::HandleReborn() {
    PlayerProfile& profile = Modules::profile;
    // Read once, ahead of RebornGame, so the check and the deduction use the same figure. With
    // timeSaveMe at 2 the price is 4: 3 keys are refused, 5 keys leave 1.
    const int price = RevivalPrice();
    if (profile.totalKey < price) return false;
    profile.totalKey -= price;
    Modules::Save(profile.totalKey);
    RunStats::Revival();

    HeroController* hero = Runner();
    if (hero) hero->ResetItemUse();
    Modules::RebornGame();
    if (hero) hero->ReStart();

    if (GameObject* effect = Modules::scene.parReborn.Get()) {
        effect->SetActive(true);
        if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
    }
    Modules::PlayAudioClipFree(Modules::sounds.audioParReborn, false);

    // Runs after ReStart, so the sphere is centred on where the hero stands once restarted. The
    // radius grows with speed, as a faster hero reaches obstacles sooner: a range of 10 at speed
    // 1.5 clears 15 units.
    if (hero)
        ClearWayAround(hero->transform()->position(), Modules::tuning.rangeReborn * Modules::run.speedGame);

    if (PageMainGame* main = page.Get())
        if (IEnemyController* chaser = main->enemy()) chaser->ReStart(false);

    // Set last, so it replaces whatever status the earlier steps left.
    if (hero) hero->statusHero = StatusHero::run;
    return true;
}

// Does not test bonusFirst, so the caller must decide whether the gift is due; each call pays. The
// payment does not depend on the box being in the scene.
void RunEnd::ShowBonusFirst() {
    PlayerProfile& profile = Modules::profile;
    {
        // The coins, the board and the "given" flag are one commit: a kill in between pays nothing or all,
        // never the coins twice.
        SaveLoadData::Transaction together;
        profile.totalCoin = AddSaturating(profile.totalCoin, 5000);
        Modules::Save(profile.totalCoin);
        std::vector<std::string>& boards = profile.listSkisUnlock;
        // The board is added only if not yet owned, which keeps the list free of a second entry
        // for it.
        if (std::find(boards.begin(), boards.end(), Modules::tuning.codeSkisReward) == boards.end()) {
            boards.push_back(Modules::tuning.codeSkisReward);
            Modules::Save(profile.listSkisUnlock);
        }
        profile.bonusFirst = 1;
        Modules::Save(profile.bonusFirst);
    }
    if (GameObject* box = Modules::scene.bonusFirstBox.Get()) {
        box->SetActive(true);
        FireTrigger(*box, "TriOpen");
    }
}

void RunEnd::ShowMessageBonusRoad(int typeMessage) {
    GameObject* panel = Modules::scene.panelTextEffectBonus.Get();
    if (!panel) return;
    int& oldTypeMessage = Modules::run.oldTypeMessage;
    // While the panel is up after a message of kind 0 or 1, a new call is dropped and the
    // remembered kind stays. After another kind the banner starts over. The kind affects nothing
    // else here: the words and colours are the same for each.
    if (panel->activeSelf() && (oldTypeMessage == 0 || oldTypeMessage == 1)) return;
    panel->SetActive(true);
    GameObject* texts = ChildAt(panel, 1);
    constexpr Color kOrange{1, 0.59f, 0, 1};
    ui::Text* upper = TextAt(texts, 0);
    ui::Text* lower = TextAt(texts, 1);
    SetTextA(upper, Modules::GetText("playBonus"));
    SetTextA(lower, Modules::GetText("playRoad"));
    SetEndColor(upper, kOrange);
    SetEndColor(lower, kOrange);
    PlayPanelState(panel, "TextEffectBonusRoadRun");
    oldTypeMessage = typeMessage;
}

// Shows the result banner and also pays the bonus, so a call is more than display. Kind 1 is a
// loss and 0 a win; another value leaves the main text and its colour as they were.
void RunEnd::ShowMessageWinLose(int typeMessage, const std::string& textTitle, int valueBonus) {
    GameObject* panel = Modules::scene.panelTextEffectWinLose.Get();
    if (!panel) return;
    panel->SetActive(true);
    GameObject* texts = ChildAt(panel, 1);
    ui::Text* main = TextAt(texts, 0);
    if (typeMessage == 1) {
        SetTextA(main, Modules::GetText("playYouLose"));
        SetEndColor(main, {1, 0, 0, 1});
    } else if (typeMessage == 0) {
        SetTextA(main, Modules::GetText("playYouWin"));
        SetEndColor(main, {0, 1, 0, 1});
    }
    GameObject* title = ChildAt(texts, 1);
    GameObject* bonus = ChildAt(texts, 2);
    // A bonus needs both an amount of at least 1 and a title. With 50 coins and an empty title,
    // both lines are hidden and nothing is paid.
    if (valueBonus < 1 || textTitle.empty()) {
        if (title) title->SetActive(false);
        if (bonus) bonus->SetActive(false);
    } else {
        if (title) title->SetActive(true);
        if (bonus) bonus->SetActive(true);
        SetTextA(TextAt(texts, 1), textTitle);
        SetTextA(TextAt(texts, 2), "+" + std::to_string(valueBonus) + " " + Modules::GetText("playCoins"));
        Modules::profile.totalCoin = AddSaturating(Modules::profile.totalCoin, valueBonus);
        Modules::Save(Modules::profile.totalCoin);
    }
    PlayPanelState(panel, "TextEffectWinLoseRun");
}

// Pays one reward and fills the bonus panel. The kinds are 0 coins, 1 keys, 2 skis, 3 head starts
// and 4 score boosters. A missing panel or child skips only the display, as the lookups pass null
// along.
void RunEnd::BonusMissionsChallenge(int indexBonus, const std::string& title, int valueBonus, Vec3) {
    PlayerProfile& profile = Modules::profile;
    const Tuning& tuning = Modules::tuning;
    GameObject* panel = Modules::scene.panelBonus.Get();
    if (panel) panel->SetActive(true);
    GameObject* content = ChildAt(panel, 1);
    if (GameObject* titleObject = ChildAt(content, 2)) {
        if (title.empty())
            titleObject->SetActive(false);
        else
            SetTextA(titleObject->GetComponent<ui::Text>(), title);
    }

    // Stocks stay within 0..their cap whatever they held before (a tampered save, an older cap).
    int paid = valueBonus;
    switch (indexBonus) {
        case 0: {
            // Coins are raised to at least 100 and then rounded to whole hundreds: 30 pays 100,
            // 249 pays 200 and 260 pays 300.
            const int atLeast = std::max(valueBonus, 100);
            paid = Mathf::RoundToInt(static_cast<double>(atLeast) / 100.0) * 100;
            profile.totalCoin = AddSaturating(profile.totalCoin, paid);
            Modules::Save(profile.totalCoin);
            break;
        }
        case 1:
            profile.totalKey = AddSaturating(profile.totalKey, valueBonus);
            Modules::Save(profile.totalKey);
            break;
        case 2:
            // With a cap of 99, a stock of 95 plus 10 ends at 99, and a stock already at 120 comes
            // down to 99.
            profile.totalSkis =
                std::clamp(AddSaturating(profile.totalSkis, valueBonus), 0, tuning.maxHoverboard);
            Modules::Save(profile.totalSkis);
            break;
        case 3:
            profile.totalHeadStart =
                std::clamp(AddSaturating(profile.totalHeadStart, valueBonus), 0, tuning.maxHeadstart);
            Modules::Save(profile.totalHeadStart);
            // The consumable buttons are rebuilt because the stock they offer has just changed.
            if (PageMainGame* main = page.Get()) main->ReCreateButtonItemBuys();
            break;
        case 4:
            profile.totalScoreBooster =
                std::clamp(AddSaturating(profile.totalScoreBooster, valueBonus), 0, tuning.maxScorebooster);
            Modules::Save(profile.totalScoreBooster);
            if (PageMainGame* main = page.Get()) main->ReCreateButtonItemBuys();
            break;
        default:
            // Returning here also keeps a negative kind away from the icon lookup below, which
            // tests only the upper bound.
            Log::Warning("reward of unknown kind ", indexBonus, " not paid");
            return;
    }

    // The icon list follows the order of the reward kinds. If it is too short for this kind, the
    // image keeps its current sprite.
    if (GameObject* icon = ChildAt(content, 0))
        if (auto* image = icon->GetComponent<ui::Image>())
            if (indexBonus < static_cast<int>(Modules::scene.listIconBonus.size()))
                image->sprite = Modules::scene.listIconBonus[static_cast<std::size_t>(indexBonus)];
    // Shows the amount after rounding, so a coin reward of 260 reads x300, matching what was
    // added.
    if (ui::Text* amount = TextAt(content, 1)) amount->SetText("x" + std::to_string(paid));
}

}  // namespace qr
