// A headless world with a track built from segment text, its pool built the way the loading screen
// builds it, and a streamer on a camera object.
#pragma once

#include <memory>
#include <string>

#include "engine/core/world.h"
#include "game/track/create_pool_terrains.h"
#include "game/track/terrain_controller.h"
#include "game/track/track_content.h"
#include "tests/support/fake_services.h"

namespace qr::testing {

class TrackFixture {
  public:
    // `segments` in the segment format, `scenes` in the scenes format.
    TrackFixture(const std::string& segments, const std::string& scenes, std::uint64_t seed = 7);
    // The authored content of assets/track.
    explicit TrackFixture(std::uint64_t seed = 7);
    ~TrackFixture();

    void BuildPool();
    void Frames(int count, float seconds = 0.02f);
    std::string Codes() const { return controller->GetListCodeTerrainNow(); }
    float NearestZ() const;

    World world;
    fakes::FakeServices services{world};
    TrackContent content;
    CreatePoolTerrains* pool = nullptr;
    TerrainController* controller = nullptr;

  private:
    void Setup();
};

}  // namespace qr::testing
