// HighItemsController: lays coins and power-ups high in the air ahead of the hero while the trampoline,
// jetpack or hoverbike is in use, from fixed pools, and plays the pooled pickup effects. It lives on the
// floating-item object, which survives the switch from the loading scene.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/state/scene_components.h"

namespace qr {

class HighItemsController : public IFloatingItems {
  public:
    // The coin-row effects made for listParCoins: as many as may hang under one coin row at once.
    static constexpr int kCoinEffects = 6;

    float heighItems = 27;
    float farMaxItems = 50;
    Vec2 rangeChange{15, 30};
    int percentItems = 5;
    std::vector<Ref<GameObject>> listCoins;
    std::vector<Ref<GameObject>> listItems;
    std::vector<Ref<GameObject>> listParCoins;
    std::vector<Ref<GameObject>> listParEatCoins;
    std::vector<Ref<GameObject>> listParEatItems;
    bool lockAllItem = true;
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5;

    void ResetAllItems() override;
    void PlayEffectCoin(GameObject* object);
    void PlayEffectEatCoins(Vec3 position);
    void PlayEffectEatItems(Vec3 position);

    void Awake() override;
    void FixedUpdate() override;

  private:
    void Lay(GameObject& item, float x);
    void NewLaneRun();
    void LayItemsBeside();
    static void PlayFromPool(std::vector<Ref<GameObject>>& pool, Vec3 position, bool isCoins);

    std::vector<GameObject*> candidates_;  // reused scratch list of hidden power-ups
};

}  // namespace qr
