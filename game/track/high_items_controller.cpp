/*
 * Keeps a chain of coin rows running ahead of the hero during a flight and hides every pooled
 * object once the flight ends. Each physics step looks at the row laid last, oldIndexCoins; when
 * it has come close enough, a hidden row is laid behind it through Lay. NewLaneRun sets how many
 * rows pass before the chain changes lane, and LayItemsBeside fills the other lanes near the
 * middle of a run. An inactive object counts as free for reuse.
 */
#include "game/track/high_items_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "game/state/modules.h"
#include "game/track/item_information.h"
#include "game/track/play_particle.h"
#include "game/track/terrain_controller.h"

namespace qr {

namespace {

bool Flying() {
    return Modules::run.useJumper || Modules::run.useRocket || Modules::run.useCable;
}

// An item without ItemInformation counts as ordinary and stays eligible in every kind of flight.
bool IsFlightOnly(const GameObject& item) {
    const auto* info = item.GetComponent<ItemInformation>();
    return info && (info->typeItem == TypeItems::jetpack || info->typeItem == TypeItems::hoverbike);
}

}  // namespace

void HighItemsController::Awake() {
    candidates_.reserve(64);
}

void HighItemsController::ResetAllItems() {
    for (auto& coin : listCoins)
        if (coin) coin->SetActive(false);
    for (auto& item : listItems)
        if (item) item->SetActive(false);
}

// Flying pickups ride on the farthest segment so they move with the track.
void HighItemsController::Lay(GameObject& item, float x) {
    item.SetActive(true);
    item.transform()->SetParent(nullptr, true);
    item.transform()->SetPosition(Vec3(x, heighItems, farMaxItems));
    // CallStart reads the world z and may hide the item again, so it has to follow the placement
    // above.
    if (auto* info = item.GetComponent<ItemInformation>()) info->CallStart();
    TerrainController* track = TerrainController::current.Get();
    if (track && !track->listShowTerrain.empty() && track->listShowTerrain.back())
        item.transform()->SetParent(track->listShowTerrain.back()->transform(), true);
}

void HighItemsController::NewLaneRun() {
    // The upper bound is exclusive, so a range of 15 to 30 gives runs of 14 to 28.
    totalCoinLane = random().Range(Mathf::RoundToInt(rangeChange.x), Mathf::RoundToInt(rangeChange.y)) - 1;
    runCoinLane = 1;
}

void HighItemsController::FixedUpdate() {
    if (Modules::run.statusGame != StatusGame::play) return;
    if (!Flying()) {
        // The flag makes the hiding happen once per landing instead of on every grounded step.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
    GameObject* last = listCoins[static_cast<std::size_t>(oldIndexCoins)].Get();
    if (!last) return;
    // No row is in the air, as at take-off, so the chain starts afresh at the far edge.
    if (!last->activeInHierarchy()) {
        Lay(*last, 5.0f * static_cast<float>(indexLane));
        NewLaneRun();
        return;
    }
    // With farMaxItems 50 and distance 5, the next row waits until the last one has come to z 45
    // or nearer.
    if (last->transform()->position().z > farMaxItems - distance) return;

    int next = -1;
    for (std::size_t i = 0; i < listCoins.size(); ++i)
        if (listCoins[i] && !listCoins[i]->activeInHierarchy()) {
            next = static_cast<int>(i);
            break;
        }
    // Every row is still in use; the chain tries again next step.
    if (next < 0) return;
    float x = 5.0f * static_cast<float>(indexLane);
    if (oldLane != indexLane) {
        // The first row after a lane change sits halfway between the lanes. Changes go to or from
        // lane 0, so the nonzero one gives the side: from 0 to 1 is x 2.5, from -1 to 0 is x -2.5.
        x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
        oldLane = indexLane;
    }
    Lay(*listCoins[static_cast<std::size_t>(next)], x);
    ++runCoinLane;
    oldIndexCoins = next;

    // With rangeChange.x at 15 this matches at row 8, once per run, and the shortest run of 14
    // still reaches it.
    if (runCoinLane == Mathf::RoundToInt(Mathf::Round(0.5f * rangeChange.x)) &&
        (random().Range(0, 100) < percentItems || Modules::run.useJumper))
        LayItemsBeside();

    if (runCoinLane >= totalCoinLane) {
        // Side lanes lead back to the centre, and the centre leads to either side, so the chain
        // never jumps across two lanes.
        oldLane = indexLane;
        if (indexLane != 0)
            indexLane = 0;
        else
            indexLane = random().Range(0, 2) == 0 ? -1 : 1;
        NewLaneRun();
    }
}

void HighItemsController::LayItemsBeside() {
    candidates_.clear();
    for (auto& item : listItems)
        if (item && !item->activeInHierarchy() && (Modules::run.useJumper || !IsFlightOnly(*item)))
            candidates_.push_back(item.Get());
    int lanes[2] = {0, 0};
    int laneCount = 0;
    const bool two = Modules::run.useJumper || random().Range(0, 2) == 0;
    // Two items need two hidden candidates; with just one left, the branch below lays it alone.
    if (two && candidates_.size() >= 2) {
        if (indexLane == -1)
            lanes[0] = 0, lanes[1] = 1;
        else if (indexLane == 1)
            lanes[0] = 0, lanes[1] = -1;
        else
            lanes[0] = -1, lanes[1] = 1;
        laneCount = 2;
    } else if (!candidates_.empty()) {
        lanes[0] = indexLane != 0 ? 0 : (random().Range(0, 2) == 0 ? -1 : 1);
        laneCount = 1;
    }
    for (int k = 0; k < laneCount; ++k) {
        const int pick = random().Range(0, static_cast<int>(candidates_.size()));
        GameObject* item = candidates_[static_cast<std::size_t>(pick)];
        // Removing the pick before the next draw keeps one object from being laid in both lanes.
        candidates_.erase(candidates_.begin() + pick);
        Lay(*item, 5.0f * static_cast<float>(lanes[k]));
    }
}

void HighItemsController::PlayEffectCoin(GameObject* object) {
    if (!object) return;
    for (auto& effect : listParCoins) {
        auto* particle = effect ? effect->GetComponent<PlayParticle>() : nullptr;
        // A playing effect is left alone; if all are busy, this row simply gets none.
        if (!particle || particle->IsPlay()) continue;
        effect->transform()->SetParent(object->transform(), false);
        effect->transform()->SetLocalPosition(Vec3::Zero());
        effect->SetActive(true);
        particle->Play(false);
        return;
    }
}

// Plays the first idle effect at a world position without reparenting it, so it does not follow
// the pickup. With none idle, nothing plays.
void HighItemsController::PlayFromPool(std::vector<Ref<GameObject>>& pool, Vec3 position, bool isCoins) {
    for (auto& effect : pool) {
        auto* particle = effect ? effect->GetComponent<PlayParticle>() : nullptr;
        if (!particle || particle->IsPlay()) continue;
        effect->transform()->SetPosition(position);
        effect->SetActive(true);
        particle->Play(isCoins);
        return;
    }
}

void HighItemsController::PlayEffectEatCoins(Vec3 position) {
    PlayFromPool(listParEatCoins, position, true);
}
void HighItemsController::PlayEffectEatItems(Vec3 position) {
    PlayFromPool(listParEatItems, position, false);
}

}  // namespace qr
