/*
 * Builds a playable scene around the global Modules state: the constructor points Modules at its
 * own world, lays the ground, creates the conveyor and starts a hero. Barriers and pickups become
 * children of the conveyor and move with it, while ground, walls and roof stay put. Tests then
 * step the world and read the hero and Modules. Since Modules is shared, two tracks alive at once
 * would overwrite each other's state.
 */
#include "tests/game/runner/movement/runner_track.h"

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "game/state/modules.h"
#include "game/track/barrier_information.h"
#include "game/track/item_information.h"
#include "scenes/characters/hero_template.h"
#include "scenes/track/track_templates.h"

namespace qr::testing {
namespace {

// Moves its object toward the hero before every physics step, as the track streamer moves segments.
class Conveyor : public Component {
  public:
    // Points at the track's conveyorSpeed, so a test can change the speed mid-run. It is
    // dereferenced unchecked and must be set before the first step.
    float* speed = nullptr;
    void FixedUpdate() override {
        Vec3 p = transform()->localPosition();
        p.z -= *speed * time().deltaTime();
        transform()->SetLocalPosition(p);
    }
};

ClipPtr Clip(const char* name, float length) {
    auto clip = std::make_shared<AnimationClip>(name);
    clip->SetLength(length);
    return clip;
}

// Clips of the plain running mode only: enough for the roll and the one-shot clips to last their time.
void AddTestClips(GameObject& root) {
    auto* hero = root.GetComponent<HeroController>();
    auto* player = root.AddComponent<Animation>();
    hero->aniHero = player;
    hero->aniRunNormal = Clip("RunNormal", 1);
    hero->aniJumpNormal = {Clip("JumpNormal", 2)};
    hero->aniJumpPower = {Clip("JumpPower", 2)};
    hero->aniDownNormal = {Clip("DownNormal", 1.5f)};  // 0.5 s at the default clip speed of 3
    hero->aniLeftNormal = Clip("LeftNormal", 1);
    hero->aniRightNormal = Clip("RightNormal", 1);
    hero->aniFallNormal = Clip("FallNormal", 1);
    hero->aniDieFront = Clip("DieFront", 1);
    hero->aniDieBack = Clip("DieBack", 1);
    hero->aniDieBackScene = Clip("DieBackScene", 1);
    hero->aniDieCatch = Clip("DieCatch", 1);
}

BoxCollider* Box(GameObject& object, Vec3 center, Vec3 size) {
    auto* box = object.AddComponent<BoxCollider>();
    box->center = center;
    box->size = size;
    return box;
}

}  // namespace

RunnerTrack::RunnerTrack() {
    // The reset comes first so that the values assigned after it hold, whatever an earlier test
    // left behind.
    Modules::RestoreInitialValues();
    Modules::world = &world;
    Modules::profile.gameGuide = "NO";
    // Must precede AddStatic, which looks its layer up by name.
    EnsureTrackLayers();

    // Centre -0.5 with height 1 puts the surface at y = 0; along z the ground runs from -100 to
    // 300.
    AddStatic("Ground", {0, -0.5f, 100}, {17, 1, 400}, "TPW-Terrain");
    conveyor = world.CreateObject("Conveyor");
    conveyor->AddComponent<Conveyor>()->speed = &conveyorSpeed;

    world.RegisterPrefab("Hero001", [](GameObject& root) {
        // The controller has to be added first, because AddTestClips fetches it from the root and
        // writes to it.
        AddHeroController(root);
        AddTestClips(root);
    });
    heroObject = world.Instantiate("Hero001", Vec3::Zero(), Quat::Identity());
    hero = heroObject->GetComponent<HeroController>();
    Modules::scene.mainCharacter = heroObject;
    // 0 sets up the hero that plays; display copies pass 1 and end up without a Rigidbody.
    hero->SetupShowMenu(0);
    Modules::run.statusGame = StatusGame::play;
    hero->ReStart();
}

RunnerTrack::~RunnerTrack() {
    // This body runs before the members are destroyed, so the global pointer is cleared while the
    // world still exists.
    Modules::RestoreInitialValues();
    Modules::world = nullptr;
}

GameObject* RunnerTrack::AddStatic(const std::string& name, Vec3 center, Vec3 size, const char* layer) {
    GameObject* object = world.CreateObject(name);
    object->transform()->SetPosition(center);
    object->SetLayer(Layers::NameToLayer(layer));
    Box(*object, Vec3::Zero(), size);
    return object;
}

GameObject* RunnerTrack::AddBarrier(const BarrierSpec& spec) {
    // As the track builds them: the obstacle root at the lane, its part carrying box and collision data.
    GameObject* root = world.CreateObject("Barrier", conveyor->transform());
    root->transform()->SetPosition({spec.x, 0, spec.z});  // world z, wherever the conveyor has got to
    GameObject* part = world.CreateObject("Part", root->transform());
    part->SetLayer(Layers::NameToLayer("TPW-Barrier"));
    // The root stands at y = 0, so bottom 2 and top 4 give a box centred at 3 and 2 high. Width 4
    // keeps it inside one lane, as lanes lie 5 apart.
    Box(*part, {0, 0.5f * (spec.bottom + spec.top), 0}, {4, spec.top - spec.bottom, spec.length});
    auto* info = part->AddComponent<BarrierInformation>();
    info->typeBarrier = spec.type;
    info->typeFalling = spec.falling;
    info->supportSkis = spec.supportSkis;
    info->parentBarrier = root;
    return root;
}

GameObject* RunnerTrack::AddPickup(TypeItems kind, float x, float z) {
    GameObject* root = world.CreateObject("Pickup", conveyor->transform());
    root->transform()->SetPosition({x, 1, z});
    root->AddComponent<ItemInformation>()->typeItem = kind;
    // A trigger reports the overlap without blocking the hero; centred at height 1, it spans y
    // from 0 to 2.
    Box(*root, Vec3::Zero(), {2, 2, 1})->isTrigger = true;
    return root;
}

void RunnerTrack::AddWalls(bool supportSkis) {
    for (bool left : {true, false}) {
        // The left wall fills x from -9 to -8, between the outer lane at -5 and the -10 an outward
        // move aims for, so that move hits it.
        GameObject* wall = AddStatic(left ? "WallLeft" : "WallRight", {left ? -8.5f : 8.5f, 4, 100},
                                     {1, 8, 400}, "TPW-Barrier");
        auto* info = wall->AddComponent<BarrierInformation>();
        info->isWallLeft = left;
        info->isWallRight = !left;
        info->supportSkis = supportSkis;
        info->neverDestroy = true;
    }
}

GameObject* RunnerTrack::AddCeiling(float bottom) {
    // The slab is 1 thick, so raising its centre by 0.5 puts the underside exactly at bottom: 10.5
    // gives a centre of 11.
    return AddStatic("Roof", {0, bottom + 0.5f, 0}, {17, 1, 40}, "TPW-Terrain");
}

void RunnerTrack::Frames(int count) {
    for (int i = 0; i < count; ++i)
        world.Step(kFrame);
}

Vec3 RunnerTrack::HeroPosition() const {
    return heroObject->transform()->position();
}

}  // namespace qr::testing
