/*
 * Finds a coin's segment by walking up its parents, then passes the count to RunStats. Laid and
 * taken coins both go through CoinOriginOf, so they are sorted by the same rules.
 */
#include "game/track/coin_ledger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/state/run_stats.h"
#include "game/track/item_information.h"
#include "game/track/terrain_information.h"

namespace qr {

CoinOrigin CoinOriginOf(const GameObject& coin, const GameObject* owner) {
    CoinOrigin origin;
    // A taken coin may no longer hang under its segment, so the walk starts at the owner when one
    // is given. It then bypasses the coin itself, whose own height flag is checked separately
    // below.
    const Transform* t = owner ? owner->transform() : coin.transform();
    if (const auto* item = coin.GetComponent<ItemInformation>(); item && item->heightItem)
        origin.flight = true;
    for (; t; t = t->parent()) {
        const GameObject* object = t->gameObject();
        if (const auto* item = object->GetComponent<ItemInformation>(); item && item->heightItem)
            origin.flight = true;
        if (const auto* segment = object->GetComponent<TerrainInformation>()) {
            origin.segment = segment->codeTerrain;
            // The nearest segment wins, and height flags above it are not looked at.
            break;
        }
    }
    return origin;
}

void CountCoinsLaid(const GameObject& row, int count) {
    const CoinOrigin origin = CoinOriginOf(row);
    RunStats::CoinsLaid(origin.segment, origin.flight, count);
}

void CountCoinTaken(const GameObject& coin, const GameObject* owner) {
    const CoinOrigin origin = CoinOriginOf(coin, owner);
    RunStats::CoinTaken(origin.segment, origin.flight);
}

}  // namespace qr
