/*
 * Drives one real hero through a lane change, a jump, a roll, a slam and a fall, and turns what
 * its feet and flags do in each frame into numbers for the caller. The moves share a single Probe
 * and run one after another, so idle frames separate them and let the hero settle before the next.
 * A Probe resets the global Modules state and points it at its own world until its destructor
 * clears it, so two must not be alive at once, and earlier Modules settings are lost. RunSpeeds
 * resets that state too.
 */
#include "tests/game/track/hero_reach_probe.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "game/runner/hero_controller.h"
#include "game/state/modules.h"
#include "game/track/terrain_controller.h"
#include "scenes/characters/character_templates.h"
#include "scenes/track/track_templates.h"
#include "tests/support/fake_services.h"

namespace qr::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Probe {
    // Declared before services, which is built from it, and therefore destroyed after it.
    World world;
    fakes::FakeServices services{world};
    HeroController* hero = nullptr;
    GameObject* heroObject = nullptr;

    explicit Probe(float speedGame) {
        Modules::RestoreInitialValues();
        Modules::world = &world;
        Modules::profile.gameGuide = "NO";
        EnsureTrackLayers();
        // Centre -0.5 and height 1 put the top at y 0, so Feet() reads directly as the height
        // above the ground.
        Static("Ground", {0, -0.5f, 0}, {17, 1, 400});
        characters::RegisterCharacterTemplates(world);
        heroObject = world.Instantiate("Hero001", Vec3::Zero(), Quat::Identity());
        hero = heroObject->GetComponent<HeroController>();
        Modules::scene.mainCharacter = heroObject;
        hero->SetupShowMenu(0);
        Modules::run.statusGame = StatusGame::play;
        Modules::run.speedGame = speedGame;
        hero->ReStart();
        Frames(40);
    }
    ~Probe() {
        Modules::RestoreInitialValues();
        Modules::world = nullptr;
    }
    GameObject* Static(const char* name, Vec3 center, Vec3 size) {
        GameObject* object = world.CreateObject(name);
        object->transform()->SetPosition(center);
        object->SetLayer(Layers::NameToLayer("TPW-Terrain"));
        auto* box = object->AddComponent<BoxCollider>();
        box->size = size;
        return object;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            world.Step(kFrame);
    }
    float Feet() const { return heroObject->transform()->position().y; }
};

}  // namespace

HeroReach MeasureHeroReach(float speedGame) {
    HeroReach reach;
    reach.speedGame = speedGame;
    reach.stepSeconds = kFrame;
    {
        TerrainController streamer;  // its speed as the main scene configures it
        ConfigureTerrainController(streamer, TrackContent{});
        reach.trackSpeed = streamer.numEditSpeed * speedGame;
    }
    Probe probe(speedGame);
    reach.physicsSteps = 1.0f / probe.world.time().fixedDeltaTime();
    reach.rangeRunObj = Modules::tuning.rangeRunObj;

    // Lane change: from the swipe until it stands in the next lane.
    probe.hero->MoveLeft(false);
    int steps = 0;
    // The limit of 300 frames, 5 seconds, ends the wait if the lane change never completes.
    while (!probe.hero->doneMoveLeftRight && steps < 300) {
        probe.Frames(1);
        ++steps;
    }
    reach.laneChangeSteps = steps;
    probe.Frames(30);

    // Jump: the feet frame by frame, until the next jump would be taken.
    reach.jumpFeet.push_back(0);
    probe.hero->MoveUp(false);
    for (int i = 0; i < 300; ++i) {
        probe.Frames(1);
        const bool again =
            probe.hero->doneJumpHero && !probe.hero->checkFalling && probe.hero->CheckAniAllowJump();
        // Feet slightly below the ground count as 0, and so does the frame in which a new jump is
        // allowed, which also ends the list.
        reach.jumpFeet.push_back(again ? 0.0f : std::max(0.0f, probe.Feet()));
        if (again) break;
    }
    probe.Frames(30);

    // Roll: from the swipe until the body is tall again.
    probe.hero->MoveDown(false);
    steps = 0;
    while (probe.hero->isDown && steps < 300) {
        probe.Frames(1);
        ++steps;
    }
    reach.rollSteps = steps;
    probe.Frames(30);

    // A swipe down in the air, a little after the take-off: the slam to the ground.
    probe.hero->MoveUp(false);
    probe.Frames(12);
    probe.hero->MoveDown(false);
    float high = probe.Feet();
    for (int i = 0; i < 120 && probe.Feet() > 0.01f; ++i) {
        probe.Frames(1);
        // A drop is stored as a positive step: feet going from 3.0 to 2.4 give 0.6.
        reach.slamStep.push_back(high - probe.Feet());
        high = probe.Feet();
    }
    // If the feet were already down, the loop recorded nothing; one entry keeps the list from
    // being empty.
    if (reach.slamStep.empty()) reach.slamStep.push_back(1.0f);
    probe.Frames(60);

    // A fall off a train's end: the feet from its roof height down to the ground.
    GameObject* roof = probe.Static("Roof", {-5, 2.5f, 0}, {4, 5, 10});
    // The roof's top is at y 5, so the hero is set just above it and settles there before the roof
    // is destroyed under it.
    probe.heroObject->transform()->SetPosition({-5, 5.05f, 0});
    probe.Frames(30);
    probe.world.Destroy(roof);
    float last = probe.Feet();
    for (int i = 0; i < 300 && probe.Feet() > 0.01f; ++i) {
        probe.Frames(1);
        reach.fallStep.push_back(last - probe.Feet());
        last = probe.Feet();
    }
    if (reach.fallStep.empty()) reach.fallStep.push_back(0.5f);
    return reach;
}

std::vector<float> RunSpeeds(int count) {
    Modules::RestoreInitialValues();
    TerrainController streamer;
    const float low = Modules::run.speedGame;
    const float high = Modules::tuning.maxSpeedGame + streamer.stepSpeedMove;
    std::vector<float> speeds;
    // With count 1 the divisor is held at 1 and the result is the lowest speed alone; with count 3
    // it is the lowest, the midpoint and the highest.
    for (int i = 0; i < count; ++i)
        speeds.push_back(low +
                         (high - low) * static_cast<float>(i) / static_cast<float>(std::max(1, count - 1)));
    return speeds;
}

}  // namespace qr::testing
