// A small hand-built track in a real world for the hero's movement and collision scenarios: flat ground,
// optional side walls, obstacles and pickups on a conveyor that brings them toward the hero the way the
// streamer does, and the hero built from its character template with a minimal clip set.
#pragma once

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/runner/hero_controller.h"
#include "game/state/type_items.h"
#include "game/track/type_barrier.h"
#include "tests/support/fake_services.h"

namespace qr::testing {

inline constexpr float kFrame = 1.0f / 60.0f;

struct BarrierSpec {
    float x = 0, z = 10;
    float bottom = 0, top = 1.5f, length = 1;
    TypeBarrier type = TypeBarrier::normal;
    TypeFalling falling = TypeFalling::back;
    bool supportSkis = false;
};

class RunnerTrack {
  public:
    RunnerTrack();
    ~RunnerTrack();

    // Obstacles and pickups on the conveyor (moving toward the hero at `conveyorSpeed` while it runs),
    // placed at world z.
    GameObject* AddBarrier(const BarrierSpec& spec);
    GameObject* AddPickup(TypeItems kind, float x, float z);
    // Static pieces: side walls at x = ±8.5 along the whole track, a ceiling whose underside is at `bottom`.
    void AddWalls(bool supportSkis = false);
    GameObject* AddCeiling(float bottom);
    GameObject* AddStatic(const std::string& name, Vec3 center, Vec3 size, const char* layer);

    void Frames(int count);
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    // Steps frames until `done` or `maxFrames`; returns the frames run.
    template <class F>
    int FramesUntil(F&& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return maxFrames;
    }
    // Settles the hero on the ground after the start of the run.
    void Settle() { Frames(20); }

    Vec3 HeroPosition() const;

    World world;
    fakes::FakeServices services{world};
    GameObject* heroObject = nullptr;
    HeroController* hero = nullptr;
    GameObject* conveyor = nullptr;
    float conveyorSpeed = 0;
};

}  // namespace qr::testing
