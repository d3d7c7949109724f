#include "scenes/characters/prop_looks.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "game/runner/magnet_follow.h"
#include "game/state/item_add_hero.h"
#include "scenes/art/art_pen.h"
#include "scenes/art/pickup_art.h"
#include "scenes/art/track_art.h"
#include "scenes/characters/character_rig.h"

namespace qr::characters {

namespace {

const Color kWhite = Color::Hex(0xF7F5F0);

// A coin field carried by a prop. Coins are flown at the hero far faster than the track brings them, so a
// pulled coin never trails behind.
void AddCoinField(GameObject& root, TypeMagnet kind) {
    auto* field = root.AddComponent<MagnetController>();
    field->typeMagnet = kind;
    field->speedMove = 0.8f;
    field->radiusEnd = 0.6f;
}

GameObject* AddModel(GameObject& root, MeshHandle mesh) {
    GameObject* model = root.world().CreateObject("Model", root.transform());
    model->AddComponent<MeshRenderer>(std::move(mesh), art::LitMaterial());
    return model;
}

// A sneaker drawn over the rig's foot (foot space: sole at y ≈ -0.1, toe towards +z): a bright shell a
// little larger than the foot, a white midsole and small wings at the heel.
MeshHandle SneakerMesh(bool left) {
    return art::CachedMesh(left ? "prop/shoeL" : "prop/shoeR", [left](MeshBuilder& b) {
        art::ArtPen pen(b);
        const Color upper = Color::Hex(0x3DDC84), accent = Color::Hex(0x1E8E4E);
        // A dark tread under a white midsole: the run camera sees the soles of the kicking feet.
        pen.Bevel(accent, {0, -0.12f, 0.11f}, {0.5f, 0.07f, 0.8f}, 0.03f);
        pen.Box(kWhite, {0, -0.07f, 0.11f}, {0.51f, 0.05f, 0.81f});
        pen.Bevel(upper, {0, 0.03f, 0.1f}, {0.47f, 0.24f, 0.74f}, 0.08f);
        pen.Bevel(accent, {0, 0.15f, -0.12f}, {0.44f, 0.14f, 0.3f}, 0.05f);
        pen.Box(kWhite, {0, 0.07f, 0.47f}, {0.34f, 0.1f, 0.06f});
        for (int i = 0; i < 3; ++i)
            pen.Box(kWhite, {0, 0.16f, 0.06f + 0.1f * static_cast<float>(i)}, {0.26f, 0.03f, 0.04f});
        // A wing on the outer side of each foot.
        const float side = left ? -1.0f : 1.0f;
        pen.Box(kWhite, {side * 0.28f, 0.14f, -0.2f}, {0.05f, 0.1f, 0.34f},
                Quat::AngleAxis(-25, Vec3::Right()));
        pen.Box(kWhite, {side * 0.28f, 0.22f, -0.3f}, {0.05f, 0.08f, 0.24f},
                Quat::AngleAxis(-35, Vec3::Right()));
    });
}

}  // namespace

void AddRunnerRecord(GameObject& root, const char* bone, Vec3 localPoint, Vec3 localAngle, Vec3 localScale) {
    auto* table = root.GetComponent<ItemAddHero>();
    if (!table) table = root.AddComponent<ItemAddHero>();
    table->setupItem.push_back({kBodyRunner, bone, localPoint, localAngle, localScale});
}

void RegisterPropTemplates(World& world) {
    world.RegisterPrefab("ItemShoeLeft", [](GameObject& root) {
        AddModel(root, SneakerMesh(true));
        AddRunnerRecord(root, kFootL, Vec3::Zero());
        AddCoinField(root, TypeMagnet::sneaker);
    });
    // One field is enough for the pair: the left shoe's.
    world.RegisterPrefab("ItemShoeRight", [](GameObject& root) {
        AddModel(root, SneakerMesh(false));
        AddRunnerRecord(root, kFootR, Vec3::Zero());
    });
    // Held by its bend, the poles pointing on along the arm.
    world.RegisterPrefab("ItemMagnet", [](GameObject& root) {
        AddModel(root, art::PickupMesh(TypeItems::magnet));
        AddRunnerRecord(root, kHandR, {0, -0.34f, 0.04f}, {0, 0, 180}, {0.45f, 0.45f, 0.45f});
        AddCoinField(root, TypeMagnet::magnet);
    });
    // Strapped to the back, nozzles down.
    world.RegisterPrefab("ItemRocket", [](GameObject& root) {
        AddModel(root, art::PickupMesh(TypeItems::jetpack));
        AddRunnerRecord(root, kBoneBack, {0, -0.05f, -0.3f}, Vec3::Zero(), {1.1f, 1.1f, 1.1f});
    });
    // Under the seated rider, the handlebars in front.
    world.RegisterPrefab("ItemCable", [](GameObject& root) {
        AddModel(root, art::PickupMesh(TypeItems::hoverbike));
        AddRunnerRecord(root, kBoneSkis, {0, 0.55f, 0.1f}, {0, 180, 0}, {1.9f, 1.9f, 1.9f});
    });
}

}  // namespace qr::characters
