/*
 * Both constructors fill the content, report every parse error as a test failure and end in Setup,
 * which points the Modules globals at this fixture's world and creates the pool and the camera's
 * streamer. BuildPool then steps the world until the pool is complete, and Frames moves it on from
 * there. Because the globals are shared, two fixtures must not be alive at once; the destructor
 * resets them.
 */
#include "tests/game/track/track_fixture.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/state/modules.h"
#include "scenes/track/track_templates.h"

namespace qr::testing {

TrackFixture::TrackFixture(const std::string& segments, const std::string& scenes, std::uint64_t seed)
    : world(seed) {
    std::vector<ContentError> errors;
    ParseSegmentsText(segments, "test-segments", content, errors);
    ParseScenesText(scenes, "test-scenes", content, errors);
    for (const auto& e : errors)
        ADD_FAILURE() << e.ToString();
    Setup();
}

TrackFixture::TrackFixture(std::uint64_t seed) : world(seed) {
    std::vector<ContentError> errors;
    EXPECT_TRUE(LoadTrackContent(QR_ASSETS_DIR "/track", content, errors));
    for (const auto& e : errors)
        ADD_FAILURE() << e.ToString();
    Setup();
}

TrackFixture::~TrackFixture() {
    Modules::RestoreInitialValues();
    Modules::world = nullptr;
}

void TrackFixture::Setup() {
    // Resets first, so the assignments below land on initial values and not on what an earlier
    // test left.
    Modules::RestoreInitialValues();
    Modules::world = &world;
    Modules::profile.gameGuide = "NO";
    RegisterTrackTemplates(world, content);
    GameObject* poolObject = CreateTrackPool(world, content);
    pool = poolObject->GetComponent<CreatePoolTerrains>();
    Modules::scene.poolTerrains = poolObject;
    GameObject* camera = world.CreateObject("MainCamera");
    controller = camera->AddComponent<TerrainController>();
    ConfigureTerrainController(*controller, content);
}

void TrackFixture::BuildPool() {
    pool->CallStart();
    // The cap of 10000 steps, 200 simulated seconds, turns a stalled pool into a failed assertion
    // instead of an endless loop.
    for (int guard = 0; guard < 10000 && pool->GetPercent() < 1.0f; ++guard)
        world.Step(0.02f);
    ASSERT_FLOAT_EQ(pool->GetPercent(), 1.0f);
}

void TrackFixture::Frames(int count, float seconds) {
    for (int i = 0; i < count; ++i)
        world.Step(seconds);
}

float TrackFixture::NearestZ() const {
    return controller->listShowTerrain.empty() ? 0.0f
                                               : controller->listShowTerrain[0]->transform()->position().z;
}

}  // namespace qr::testing
