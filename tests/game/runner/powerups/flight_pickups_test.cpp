// Flights and the pickups laid for them: the spawner's coins hang where the flying hero's body passes, so
// a flight collects them. The hero is the real character template on the hand-built track.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/state/modules.h"
#include "game/track/high_items_controller.h"
#include "scenes/characters/hero_template.h"
#include "scenes/track/track_templates.h"
#include "tests/game/runner/movement/runner_track.h"

namespace qr::testing {
namespace {

GameObject* FirstShown(const std::vector<Ref<GameObject>>& pool) {
    for (const Ref<GameObject>& item : pool)
        if (item && item->activeSelf()) return item.Get();
    return nullptr;
}

TEST(FlightPickups, TheSpawnersCoinsMeetTheBodyOfTheFlyingHero) {
    RunnerTrack track;
    track.Settle();
    GameObject* others = CreatePoolOthers(track.world, 8);
    Modules::scene.poolOthers = others;
    auto* spawner = others->GetComponent<HighItemsController>();

    // A trampoline flight: up to the flight height, where it hangs two seconds.
    Modules::run.useJumper = true;
    track.hero->JumpHero();
    track.FramesUntil([&] { return track.HeroPosition().y >= kFlightHeight - 1e-3f; }, 240);
    ASSERT_NEAR(track.HeroPosition().y, track.hero->jumpJumperHeight, 1e-3f);

    // The first coin is laid ahead in the hero's lane; the track (here the conveyor) brings it in.
    track.Frames(2);
    GameObject* coin = FirstShown(spawner->listCoins);
    ASSERT_NE(coin, nullptr);
    EXPECT_FLOAT_EQ(coin->transform()->position().x, 0);
    EXPECT_FLOAT_EQ(coin->transform()->position().z, spawner->farMaxItems);
    coin->transform()->SetParent(track.conveyor->transform(), true);
    track.conveyorSpeed = 40;
    const int before = Modules::run.coinPlayer;
    track.FramesUntil([&] { return Modules::run.coinPlayer > before; }, 120);
    EXPECT_EQ(Modules::run.coinPlayer, before + 1);
    EXPECT_FALSE(coin->activeSelf());
}

}  // namespace
}  // namespace qr::testing
