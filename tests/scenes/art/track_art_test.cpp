// The track's procedural art through its real seam: every kind of track object gets something drawn,
// every copy of a prop shares one mesh and material (so copies batch), the signal light's look follows
// its state, and four segments of each scene draw in well under 60 calls with the null backend.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "game/track/barrier_controller.h"
#include "game/track/change_light_fence.h"
#include "game/track/item_information.h"
#include "game/track/terrain_information.h"
#include "game/track/track_content.h"
#include "scenes/art/pickup_art.h"
#include "scenes/art/track_art.h"
#include "scenes/track/track_templates.h"
#include "scenes/track/track_visuals.h"

namespace qr {
namespace {

std::vector<MeshRenderer*> RenderersUnder(GameObject& object) {
    std::vector<MeshRenderer*> out;
    object.GetComponentsInChildren(out, true);
    return out;
}

// The function-local static loads the assets once, on the first call. A failed load is therefore
// reported in the test that made that call, while later tests in the process go on with whatever
// was read.
const TrackContent& Content() {
    static TrackContent content = [] {
        TrackContent c;
        std::vector<ContentError> errors;
        EXPECT_TRUE(LoadTrackContent(std::string(QR_SOURCE_DIR) + "/assets/track", c, errors));
        return c;
    }();
    return content;
}

// gtest constructs the fixture anew for each test, so no objects carry over. Although the world is
// declared last, it is initialized before the constructor body registers the templates in it.
class TrackArtTest : public ::testing::Test {
  protected:
    TrackArtTest() { RegisterTrackTemplates(world, Content()); }

    // Places a segment by its near edge: the position handed to Instantiate is the middle, so half
    // the length is added. A 40 long segment with nearZ 80 is put at z = 100.
    GameObject* Segment(const std::string& code, float nearZ) {
        const SegmentSpec* spec = Content().FindSegment(code);
        EXPECT_NE(spec, nullptr) << code;
        // EXPECT_NE records the failure but does not leave the function, so this return keeps the
        // null spec from being dereferenced below.
        if (!spec) return nullptr;
        return world.Instantiate(SegmentPrefabName(code), {0, 0, nearZ + 0.5f * spec->length},
                                 Quat::Identity());
    }

    World world{11};
};

// A bare object as the templates would hand it over for each kind (with the context the seam reads).
GameObject* ObjectFor(World& world, TrackVisualKind kind, TypeItems item = TypeItems::coin) {
    // The tree is Segment, Holder, Object. The segment carries code and length, the holder the
    // item or barrier data, and the object itself the collider and the signal state.
    GameObject* segment = world.CreateObject("Segment");
    auto* info = segment->AddComponent<TerrainInformation>();
    info->codeTerrain = "A00";
    info->lengthTerrain = 40;
    GameObject* holder = world.CreateObject("Holder", segment->transform());
    // The item argument is read only here; for the other kinds it has no effect.
    if (kind == TrackVisualKind::pickup) holder->AddComponent<ItemInformation>()->typeItem = item;
    if (kind == TrackVisualKind::train) {
        auto* barrier = holder->AddComponent<BarrierController>();
        // Same length as the depth of the box below, so barrier and collider describe one train.
        barrier->lengthBarrier = 20;
        barrier->speedMove = -0.2f;
    }
    GameObject* object = world.CreateObject("Object", holder->transform());
    auto* box = object->AddComponent<BoxCollider>();
    box->size = {4, 5, 20};
    if (kind == TrackVisualKind::light) object->AddComponent<ChangeLightFence>()->surface = object;
    // Comes last, so that the components above are already in place when the look is built.
    AttachTrackVisuals(*object, kind);
    return object;
}

TEST_F(TrackArtTest, EveryKindOfTrackObjectIsDrawn) {
    // The list is written out by hand, so a new kind is covered only once it is added here.
    const TrackVisualKind kinds[] = {
        TrackVisualKind::ground,       TrackVisualKind::wall,        TrackVisualKind::roof,
        TrackVisualKind::light,        TrackVisualKind::barrierJump, TrackVisualKind::barrierRoll,
        TrackVisualKind::barrierBlock, TrackVisualKind::barrierSlow, TrackVisualKind::train,
        TrackVisualKind::ramp,         TrackVisualKind::platform,    TrackVisualKind::coin,
        TrackVisualKind::pickup};
    for (TrackVisualKind kind : kinds) {
        // A magnet stands in for the pickups because it has a visible model; a tunnel marker has
        // none and would fail the check for an empty list.
        GameObject* object = ObjectFor(world, kind, TypeItems::magnet);
        auto renderers = RenderersUnder(*object);
        ASSERT_FALSE(renderers.empty()) << "kind " << static_cast<int>(kind);
        for (MeshRenderer* r : renderers) {
            // Fatal, unlike the two checks after it, because they dereference the mesh.
            ASSERT_TRUE(r->mesh && r->material);
            EXPECT_TRUE(r->mesh->Valid());
            EXPECT_GT(r->mesh->TriangleCount(), 0u);
        }
    }
}

TEST_F(TrackArtTest, EveryPowerUpHasItsOwnModel) {
    const TypeItems kinds[] = {TypeItems::key,        TypeItems::sneaker,      TypeItems::magnet,
                               TypeItems::jetpack,    TypeItems::trampoline,   TypeItems::xpoint,
                               TypeItems::hoverboard, TypeItems::scoreBooster, TypeItems::headStart,
                               TypeItems::mysteryBox, TypeItems::hoverbike,    TypeItems::balloon,
                               TypeItems::missions,   TypeItems::challenge,    TypeItems::nextGate,
                               TypeItems::roadBonus,  TypeItems::boxBonus};
    // Meshes are told apart by address. The second value from insert is false when the address is
    // already in the set, which means that an earlier kind uses the same mesh. The objects stay in
    // the world during the loop, so their meshes stay alive too.
    std::set<const Mesh*> seen;
    for (TypeItems kind : kinds) {
        auto renderers = RenderersUnder(*ObjectFor(world, TrackVisualKind::pickup, kind));
        // Exactly one renderer is required, which also makes the index 0 below valid.
        ASSERT_EQ(renderers.size(), 1u) << static_cast<int>(kind);
        EXPECT_TRUE(seen.insert(renderers[0]->mesh.get()).second)
            << "shared model for kind " << static_cast<int>(kind);
    }
    // The tunnel markers are invisible triggers.
    EXPECT_EQ(art::PickupMesh(TypeItems::startTunner), nullptr);
    // The other marker goes through the whole attachment path, to show that a pickup without a
    // model also gets no renderer.
    EXPECT_TRUE(RenderersUnder(*ObjectFor(world, TrackVisualKind::pickup, TypeItems::endTunner)).empty());
}

TEST_F(TrackArtTest, CopiesOfASegmentShareEveryMeshAndMaterial) {
    GameObject* a = Segment("A02", 0);
    GameObject* b = Segment("A02", 40);
    auto ra = RenderersUnder(*a), rb = RenderersUnder(*b);
    // The loop below pairs the renderers by index, so both lists must have the same length; it
    // also relies on both copies being built in the same order.
    ASSERT_EQ(ra.size(), rb.size());
    ASSERT_FALSE(ra.empty());
    for (std::size_t i = 0; i < ra.size(); ++i) {
        EXPECT_EQ(ra[i]->mesh.get(), rb[i]->mesh.get()) << ra[i]->gameObject()->name();
        EXPECT_EQ(ra[i]->material.get(), rb[i]->material.get());
    }
    // Within a segment every coin is one mesh, and the whole street is one mesh on one material.
    std::set<const Mesh*> coins;
    std::set<const Material*> materials;
    int grounds = 0;
    for (MeshRenderer* r : ra) {
        if (r->gameObject()->name() == "CoinLook") coins.insert(r->mesh.get());
        if (r->gameObject()->name() == "GroundLook") ++grounds;
        materials.insert(r->material.get());
    }
    EXPECT_EQ(coins.size(), 1u);
    EXPECT_EQ(grounds, 1);
    // The limit covers the whole segment, props and coins included, since copies can batch only
    // when they share a material.
    EXPECT_LE(materials.size(), 2u);
    // Streets differ from segment to segment, from the segment's own code.
    GameObject* c = Segment("A00", 80);
    // Gives the first street mesh under a segment, or null if there is none. The cast is needed
    // because all returns of a lambda without a declared return type must have the same type.
    auto find = [](GameObject* s) {
        for (MeshRenderer* r : RenderersUnder(*s))
            if (r->gameObject()->name() == "GroundLook") return r->mesh.get();
        return static_cast<Mesh*>(nullptr);
    };
    EXPECT_NE(find(a), find(c));
}

TEST_F(TrackArtTest, TrainWarningLightsGetAFlare) {
    GameObject* segment = Segment("A04", 0);  // an oncoming train
    // The lights may sit at any depth of the segment, while the flare is looked up from the lights
    // themselves.
    Transform* lights = segment->transform()->FindDeep("Lights");
    ASSERT_NE(lights, nullptr);
    Transform* flare = lights->Find("Flare");
    ASSERT_NE(flare, nullptr);
    EXPECT_NE(flare->gameObject()->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_FALSE(flare->gameObject()->activeInHierarchy());  // shown only with the warning
}

TEST_F(TrackArtTest, SignalLightShowsItsCurrentLamp) {
    GameObject* light = ObjectFor(world, TrackVisualKind::light);
    // The test calls this hook directly below, so it must be set by the time a light has its
    // visuals.
    ASSERT_NE(ChangeLightFence::applyLook, nullptr);
    // Looks the lamp up on each call and so reads the tint left by the latest applyLook.
    auto lamp = [&](const char* name) {
        return light->transform()->Find(name)->gameObject()->GetComponent<MeshRenderer>()->tint;
    };
    // Sums the channels, so (1, 0.5, 0) gives 1.5. Asking for more than twice the sum of another
    // lamp tells lit from unlit without fixing exact colours.
    auto brightness = [](Color c) { return c.r + c.g + c.b; };
    // Red is already lit here, before the test has called applyLook.
    EXPECT_GT(brightness(lamp("LampRed")), brightness(lamp("LampGreen")) * 2);
    ChangeLightFence::applyLook(*light, "LightGreen");
    EXPECT_GT(brightness(lamp("LampGreen")), brightness(lamp("LampRed")) * 2);
    ChangeLightFence::applyLook(*light, "LightYellow");
    EXPECT_GT(brightness(lamp("LampYellow")), brightness(lamp("LampGreen")) * 2);
}

struct SceneCase {
    const char* name;
    std::vector<std::string> codes;
};

// gtest finds this overload by argument-dependent lookup and prints the case name in messages
// instead of the raw bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture with the parameter, so each scene is measured in a world of its own.
class TrackDrawCallsTest : public TrackArtTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(TrackDrawCallsTest, FourSegmentsDrawInFewCalls) {
    // The near edges come out at -8, 32, 72 and 112. With segments 40 long the row ends at z =
    // 152, which is 164 from the camera's z of -12 and so within its far plane of 220.
    float nearZ = -8;
    for (const std::string& code : GetParam().codes) {
        ASSERT_NE(Segment(code, nearZ), nullptr);
        nearZ += 40;
    }
    GameObject* eye = world.CreateObject("MainCamera");
    eye->transform()->SetLocalPosition({0, 7, -12});
    eye->transform()->SetLocalEulerAngles({14, 0, 0});
    eye->AddComponent<Camera>()->farClipPlane = 220;
    auto& render = world.System<RenderSystem>();
    // Set before RenderFrame, because the statistics read below belong to that frame.
    render.countWithoutGpu = true;
    render.RenderFrame();
    const RenderStats& stats = render.stats();
    // The lower bound gives the upper one its meaning: a view with nothing in it would also need
    // few calls.
    EXPECT_GT(stats.instances, 40u);
    EXPECT_LT(stats.drawCalls, 60u) << GetParam().name;
}

// Each case becomes a test named by the lambda. gtest needs these names to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, TrackDrawCallsTest,
                         ::testing::Values(SceneCase{"city", {"A00", "A01", "A02", "A03"}},
                                           SceneCase{"trains", {"A04", "A06", "A08", "A09"}},
                                           SceneCase{"harbour", {"B00", "B01", "B02", "B03"}},
                                           SceneCase{"skyway", {"R00", "R01", "R02", "R03"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qr
