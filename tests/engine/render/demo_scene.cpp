/*
 * Fills a world with a fixed demo scene and returns pointers to the camera, the hero and the
 * particle burst, with a count of renderers. Fog and bend are written into the world's render
 * settings first, then the objects are laid out along z. Place makes the mesh objects and raises
 * the count when it is given the scene, which comes to 114 here. Repeated objects share one mesh
 * and one material. Positions are constants or follow from loop indices, so each build gives the
 * same layout.
 */
#include "tests/engine/render/demo_scene.h"

#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

namespace qr::demo {

namespace {

// Makes an object without a parent, so its local position is its world position. The tint is set
// on the renderer, which lets objects share a material and still differ in colour. With a null
// scene the object is made but not counted.
GameObject* Place(World& world, const char* name, const MeshHandle& mesh, const MaterialHandle& material,
                  Vec3 position, Vec3 scale = Vec3::One(), Color tint = Color::White(),
                  DemoScene* scene = nullptr) {
    GameObject* object = world.CreateObject(name);
    object->transform()->SetLocalPosition(position);
    object->transform()->SetLocalScale(scale);
    auto* r = object->AddComponent<MeshRenderer>(mesh, material);
    r->tint = tint;
    if (scene) ++scene->renderers;
    return object;
}

}  // namespace

// Writes through a reference into the world's settings, so it can be called again to switch
// pictures. The biases are the same either way; only the bend amounts go to zero.
void SetDemoBend(World& world, bool bent) {
    BendSettings& bend = world.System<RenderSystem>().settings().bend;
    bend.bendX = bent ? 0.0025f : 0.0f;
    bend.bendY = bent ? -0.0012f : 0.0f;
    bend.biasX = 8.0f;
    bend.biasY = 8.0f;
}

DemoScene BuildDemoScene(World& world) {
    DemoScene scene;
    RenderSettings& settings = world.System<RenderSystem>().settings();
    settings.fog.start = 40.0f;
    settings.fog.end = 150.0f;
    // Fog in the horizon's colour lets far objects fade into the sky behind them without a visible
    // edge.
    settings.fog.color = settings.sky.horizon;
    SetDemoBend(world, true);

    GameObject* cameraObject = world.CreateObject("Main Camera");
    cameraObject->transform()->SetLocalPosition({0, 5.5f, -7.5f});
    cameraObject->transform()->SetLocalEulerAngles({18, 0, 0});
    scene.camera = cameraObject->AddComponent<Camera>();
    // The road ends at z 200, which is 207.5 ahead of the camera, so the far plane lies beyond it.
    scene.camera->farClipPlane = 220.0f;

    // The road: one box mesh, one material; the two greys are tints, so the whole road is one batch.
    auto box = MeshBuilder().AddBox({1, 1, 1}).Build();
    auto road = Material::Create(Color::Hex(0x8A8F98));
    auto stripe = Material::Create(Color::Hex(0xF2F2F2));
    // Tiles 10 long with centres from -5 to 195 make an unbroken road from z -10 to 200. Its top
    // is at -0.2 + 0.2 = 0, the ground level for the rest of the scene. The stripes rise 0.02
    // above that, so they are not hidden in the road.
    for (int i = 0; i < 21; ++i) {
        float z = static_cast<float>(i) * 10.0f - 5.0f;
        Place(world, "Road", box, road, {0, -0.2f, z}, {9, 0.4f, 10},
              i % 2 ? Color(0.85f, 0.85f, 0.85f) : Color::White(), &scene);
        for (float x : {-1.5f, 1.5f})
            Place(world, "Stripe", box, stripe, {x, 0.01f, z}, {0.15f, 0.02f, 6}, Color::White(), &scene);
    }

    // Buildings: one bevelled box mesh, three tints.
    auto building = MeshBuilder().AddBevelBox({1, 1, 1}, 0.06f).Build();
    auto wall = Material::Create(Color::White());
    const Color walls[3] = {Color::Hex(0xE8B04B), Color::Hex(0x6FA8DC), Color::Hex(0xD9826B)};
    for (int i = 0; i < 16; ++i) {
        float z = static_cast<float>(i) * 12.0f + 6.0f;
        for (float side : {-1.0f, 1.0f}) {
            // Heights take five steps from 6 to 16. For i = 1 the left side gives 7 % 5 = 2, so
            // 11, and the right 10 % 5 = 0, so 6. The 3 added on the right keeps facing buildings
            // unequal. Half the height as y puts the base on the ground.
            float h = 6.0f + static_cast<float>((i * 7 + (side > 0 ? 3 : 0)) % 5) * 2.5f;
            Place(world, "Building", building, wall, {side * 9.0f, h * 0.5f, z}, {7, h, 9},
                  walls[(i + (side > 0)) % 3], &scene);
        }
    }

    // Obstacles from every primitive.
    auto barrier = MeshBuilder()
                       .SetColor(Color::Hex(0xD33B2C))
                       .AddBevelBox({2.4f, 1.2f, 0.5f}, 0.12f)
                       .SetColor(Color::White())
                       .SetTransform({0, 0.25f, -0.26f})
                       .AddBox({2.2f, 0.18f, 0.02f})
                       .Build();
    auto lit = Material::Create(Color::White());
    Place(world, "Barrier", barrier, lit, {-3, 0.6f, 16}, Vec3::One(), Color::White(), &scene);
    Place(world, "Barrier", barrier, lit, {3, 0.6f, 34}, Vec3::One(), Color::White(), &scene);
    auto pillar = MeshBuilder().SetColor(Color::Hex(0x7D8C99)).AddCylinder(0.5f, 4, 16).Build();
    Place(world, "Pillar", pillar, lit, {0, 2, 26}, Vec3::One(), Color::White(), &scene);
    auto cone = MeshBuilder()
                    .SetColor(Color::Hex(0xF28C28))
                    .AddCone(0.45f, 1.1f, 12)
                    .SetColor(Color::White())
                    .SetTransform({0, -0.5f, 0})
                    .AddBox({1.0f, 0.1f, 1.0f})
                    .Build();
    for (float x : {-3.0f, -2.2f})
        Place(world, "Cone", cone, lit, {x, 0.55f, 24}, Vec3::One(), Color::White(), &scene);
    auto ball = MeshBuilder().SetColor(Color::Hex(0x54B86A)).AddIcosphere(0.8f, 1).Build();
    Place(world, "Ball", ball, lit, {3, 0.8f, 12}, Vec3::One(), Color::White(), &scene);

    // Coins: a short cylinder turned to face the runner, one gold batch.
    auto coin =
        MeshBuilder().SetTransform(Vec3::Zero(), Quat::Euler(90, 0, 0)).AddCylinder(0.35f, 0.08f, 14).Build();
    auto gold = Material::Create(Color::Hex(0xFFD23F), Shading::Lit);
    for (int i = 0; i < 12; ++i)
        Place(world, "Coin", coin, gold, {0, 0.7f, 8.0f + static_cast<float>(i) * 2.5f}, Vec3::One(),
              Color::White(), &scene);

    // A stand-in hero: body, head and arms merged into one mesh, in the air above its shadow.
    auto hero = MeshBuilder()
                    .SetColor(Color::Hex(0x3366CC))
                    .SetTransform({0, 0.55f, 0})
                    .AddBevelBox({0.7f, 0.9f, 0.4f}, 0.1f)
                    .SetColor(Color::Hex(0xF1C27D))
                    .SetTransform({0, 1.25f, 0})
                    .AddSphere(0.28f, 14, 8)
                    .SetColor(Color::Hex(0x222831))
                    .SetTransform({-0.18f, 0.1f, 0})
                    .AddBox({0.22f, 0.3f, 0.26f})
                    .SetTransform({0.18f, 0.1f, 0})
                    .AddBox({0.22f, 0.3f, 0.26f})
                    .Build();
    // The lowest part of the mesh reaches 0.1 - 0.15 = -0.05, so at y 0.6 the figure hangs 0.55
    // above the road.
    scene.hero = Place(world, "Hero", hero, lit, {0, 0.6f, 2}, Vec3::One(), Color::White(), &scene);
    auto* shadow = scene.hero->AddComponent<BlobShadow>();
    shadow->groundHeight = 0.0f;
    shadow->radius = 0.7f;

    // A burst of sparks over the first barrier.
    GameObject* sparks = world.CreateObject("Sparks");
    sparks->transform()->SetLocalPosition({-3, 1.6f, 16});
    scene.burst = sparks->AddComponent<ParticleSystem>();
    ParticleSystem& ps = *scene.burst;
    // With no loop and no steady rate, the 60 particles at time 0 are the whole effect, and the
    // longest-lived last 1.6 seconds.
    ps.loop = false;
    ps.emissionRate = 0;
    ps.bursts = {{0.0f, 60}};
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.3f;
    ps.minSpeed = 2;
    ps.maxSpeed = 5;
    ps.minLifetime = 1.0f;
    ps.maxLifetime = 1.6f;
    ps.minSize = 0.15f;
    ps.maxSize = 0.3f;
    ps.startColor = Color::Hex(0xFFE066);
    ps.startColor2 = Color::Hex(0xFF7A00);
    ps.endColor = Color(1, 1, 1, 0.2f);
    ps.endSizeFactor = 0.4f;
    ps.gravity = {0, -6, 0};
    // Comes after the settings so that the run starts with them in place.
    ps.Restart();
    return scene;
}

}  // namespace qr::demo
