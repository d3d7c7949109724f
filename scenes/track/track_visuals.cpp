/*
 * Gives track objects their looks by hanging render-only children under them. AttachTrackVisuals
 * picks a branch by kind, reads what the mesh depends on from components on the object or above it
 * (segment code and length, collider depth, barrier speed, item type) and lets AddLook make the
 * child. Components and local positions therefore have to be in place before the call. Two looks
 * do more work later: signal lamps are retinted through the hook in ChangeLightFence, and a
 * train's flare is added in a component's Awake.
 */
#include "scenes/track/track_visuals.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/track/barrier_controller.h"
#include "game/track/bonus_road_down.h"
#include "game/track/change_light_fence.h"
#include "game/track/item_information.h"
#include "game/track/rotate_models.h"
#include "game/track/terrain_information.h"
#include "scenes/art/obstacle_art.h"
#include "scenes/art/pickup_art.h"
#include "scenes/art/scenery_art.h"
#include "scenes/art/track_art.h"

namespace qr {

namespace {

// Look children carry only a renderer: no collider, the object's layer, so they never change play.
GameObject* AddLook(GameObject& owner, const char* name, const MeshHandle& mesh,
                    const MaterialHandle& material, Vec3 position = Vec3::Zero(),
                    Quat rotation = Quat::Identity()) {
    // Without a mesh no child is made at all, and the result is nullptr.
    if (!mesh) return nullptr;
    GameObject* look = owner.world().CreateObject(name, owner.transform());
    look->SetLayer(owner.layer());
    look->transform()->SetLocalPositionAndRotation(position, rotation);
    look->AddComponent<MeshRenderer>(mesh, material);
    return look;
}

const TerrainInformation* SegmentOf(const GameObject& object) {
    return object.GetComponentInParent<TerrainInformation>();
}

// An object outside any segment gets the city scene, so a piece built on its own still has a look.
art::TrackScene SceneOf(const GameObject& object) {
    const TerrainInformation* segment = SegmentOf(object);
    return segment ? art::SceneOfCode(segment->codeTerrain) : art::TrackScene::city;
}

// The box's z size is used as the length along the track, so the mesh matches the collider. It is
// the raw size: the transform's scale is not applied. The fallback serves objects without a
// BoxCollider.
float ColliderLength(const GameObject& object, float fallback) {
    const auto* box = object.GetComponent<BoxCollider>();
    return box ? box->size.z : fallback;
}

// The signal's lamps: the lit one in its colour, the others dark glass.
const Color kLampOn[3] = {Color::Hex(0xFF3B30), Color::Hex(0xFFC400), Color::Hex(0x34E36A)};
// Same order as kLampOn and the lit index: 0 red, 1 yellow, 2 green. Reordering one array alone
// would light the wrong lamp.
const char* const kLampNames[3] = {"LampRed", "LampYellow", "LampGreen"};

// Finds the lamps by child name, so it needs no stored pointers; a lamp that is missing or has no
// renderer is skipped. Unlit lamps keep 22% of each channel: red's full 1.0 drops to 0.22. An
// index outside 0 to 2 leaves them all dark.
void ShowSignal(GameObject& surface, int lit) {
    for (int i = 0; i < 3; ++i)
        if (Transform* lamp = surface.transform()->Find(kLampNames[i]))
            if (auto* r = lamp->gameObject()->GetComponent<MeshRenderer>())
                r->tint = i == lit ? kLampOn[i]
                                   : Color(kLampOn[i].r * 0.22f, kLampOn[i].g * 0.22f, kLampOn[i].b * 0.22f);
}

void ApplySignalLook(GameObject& surface, const std::string& look) {
    // Any other name, an empty one included, shows red.
    const int lit = look == "LightGreen" ? 2 : look == "LightYellow" ? 1 : 0;
    ShowSignal(surface, lit);
}

// Dresses the train's warning object (a sibling made after the train's part) once the template is built.
class TrainWarningLook : public Component {
  public:
    // Looks for "Lights" beside this object, under the same parent. The test for "Flare" stops a
    // second one being added when the lights already carry it.
    void Awake() override {
        Transform* parent = transform()->parent();
        Transform* lights = parent ? parent->Find("Lights") : nullptr;
        if (!lights || lights->Find("Flare")) return;
        AddLook(*lights->gameObject(), "Flare", art::TrainWarningMesh(), art::GlowMaterial());
    }
};

void AttachCoin(GameObject& object) {
    // Upright face to the hero; a coin that is its own pickup (a row's coin) spins itself, a pickup's
    // model is spun by its ItemInformation.
    GameObject* look = AddLook(object, "CoinLook", art::CoinMesh(), art::LitMaterial(), Vec3::Zero(),
                               Quat::Euler(-90, 0, 0));
    // Only this object itself is asked, not its parents, which is how a row's coin is told from a
    // model under a pickup.
    if (object.GetComponent<ItemInformation>()) look->AddComponent<RotateQuads>()->speedRotate = 180;
}

void AttachPickup(GameObject& object) {
    // Without an ItemInformation above, the object is drawn as a mystery box.
    const auto* item = object.GetComponentInParent<ItemInformation>();
    const TypeItems kind = item ? item->typeItem : TypeItems::mysteryBox;
    if (kind == TypeItems::coin) return AttachCoin(object);
    AddLook(object, "PickupLook", art::PickupMesh(kind), art::LitMaterial());
}

void AttachTrain(GameObject& object) {
    // The barrier's own length wins over the collider's, and 20 is the last resort. Only a
    // negative speed counts as moving; zero, a positive speed or no barrier gives the standing
    // look.
    const auto* barrier = object.GetComponentInParent<BarrierController>();
    const float length = barrier ? barrier->lengthBarrier : ColliderLength(object, 20);
    const bool moving = barrier && barrier->speedMove < 0;
    AddLook(object, "TrainLook", art::TrainMesh(length, moving), art::LitMaterial());
    AddLook(object, "TrainLamps", art::TrainLampsMesh(length, moving), art::GlowMaterial());
    object.AddComponent<TrainWarningLook>();
}

void AttachSignal(GameObject& object) {
    // One hook serves all signals, and it is set only while empty, so a function installed earlier
    // stays in place.
    if (!ChangeLightFence::applyLook) ChangeLightFence::applyLook = &ApplySignalLook;
    // The housing faces the track's approach; lamps sit on its front.
    AddLook(object, "SignalLook", art::SignalMesh(), art::LitMaterial());
    for (int i = 0; i < 3; ++i)
        AddLook(object, kLampNames[i], art::SignalLampMesh(), art::GlowMaterial(),
                Vec3(0, art::kSignalLampY[i], -0.3f));
    // Starts on red. This has to follow the loop, because ShowSignal finds the lamps by name.
    ShowSignal(object, 0);
}

}  // namespace

// Call it once per object: each call adds new children without looking for old ones, and a length
// changed afterwards does not resize the mesh.
void AttachTrackVisuals(GameObject& object, TrackVisualKind kind) {
    switch (kind) {
        case TrackVisualKind::ground: {
            const TerrainInformation* segment = SegmentOf(object);
            const std::string code = segment ? segment->codeTerrain : "A00";
            const float length = segment ? segment->lengthTerrain : ColliderLength(object, 40);
            AddLook(object, "GroundLook", art::GroundMesh(code, length), art::LitMaterial());
            break;
        }
        case TrackVisualKind::wall: {
            // The side comes from the local x, and exactly 0 counts as right.
            const bool left = object.transform()->localPosition().x < 0;
            AddLook(object, "WallLook", art::WallMesh(ColliderLength(object, 5), left, SceneOf(object)),
                    art::LitMaterial());
            break;
        }
        case TrackVisualKind::roof: {
            const float height = object.transform()->localPosition().y;
            AddLook(object, "RoofLook", art::RoofMesh(ColliderLength(object, 10), height, SceneOf(object)),
                    art::LitMaterial());
            break;
        }
        case TrackVisualKind::platform: {
            const bool sinks = object.GetComponent<BonusRoadDown>() != nullptr;
            // The platform's holder carries the sideways position, so the parent's x decides the
            // side: -3 gives -1, 3 gives 1, and -1 to 1 inclusive is the middle.
            const Transform* holder = object.transform()->parent();
            const float x = holder ? holder->localPosition().x : 0.0f;
            const int side = x < -1 ? -1 : x > 1 ? 1 : 0;
            AddLook(object, "PlatformLook", art::PlatformMesh(ColliderLength(object, 5), sinks, side),
                    art::LitMaterial());
            break;
        }
        case TrackVisualKind::light:
            AttachSignal(object);
            break;
        case TrackVisualKind::barrierJump:
        case TrackVisualKind::barrierRoll:
        case TrackVisualKind::barrierBlock:
        case TrackVisualKind::barrierSlow: {
            const art::BarrierLook look = kind == TrackVisualKind::barrierJump    ? art::BarrierLook::jump
                                          : kind == TrackVisualKind::barrierRoll  ? art::BarrierLook::roll
                                          : kind == TrackVisualKind::barrierBlock ? art::BarrierLook::block
                                                                                  : art::BarrierLook::slow;
            AddLook(object, "BarrierLook", art::BarrierMesh(look, ColliderLength(object, 1)),
                    art::LitMaterial());
            break;
        }
        case TrackVisualKind::train:
            AttachTrain(object);
            break;
        case TrackVisualKind::ramp:
            AddLook(object, "RampLook", art::RampMesh(ColliderLength(object, 6)), art::LitMaterial());
            break;
        case TrackVisualKind::coin:
            AttachCoin(object);
            break;
        case TrackVisualKind::pickup:
            AttachPickup(object);
            break;
    }
}

}  // namespace qr
