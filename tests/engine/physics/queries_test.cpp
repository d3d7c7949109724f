/*
 * Checks ray casts, sphere overlaps, gathered solids and collider bounds against distances worked
 * out by hand. QueryScene lays out a ground, a barrier, a trigger and an inactive box, then runs
 * one frame before a test asks anything. The ray and sphere tests start from it, while the bounds
 * tests place their own objects in a plain PhysicsScene. Where a collider moves between steps, a
 * test also pins when queries must see its new place: after SyncTransforms, or unasked on the next
 * frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/physics/physics_scene.h"

namespace qr::testing {
namespace {

// A ground slab, a barrier standing on it, a trigger floating over it and a hidden box.
struct QueryScene : PhysicsScene {
    static constexpr int kBarrierLayer = 9;
    BoxCollider* ground = MakeBox("ground", {0, -0.5f, 0}, {6, 1, 40}, false);
    BoxCollider* barrier = MakeBox("barrier", {0, 1, 5}, {2, 2, 1}, false);           // y 0..2, z 4.5..5.5
    BoxCollider* coin = MakeBox("coin", {0, 3, 5}, {0.5f, 0.5f, 0.5f}, false, true);  // trigger above it
    BoxCollider* hidden = MakeBox("hidden", {0, 6, 5}, {2, 2, 2}, false);
    QueryScene() {
        Layers::Define(kBarrierLayer, "TPW-Barrier");
        barrier->gameObject()->SetLayer(kBarrierLayer);
        // Switched off before the first frame. It stands at y 5..7 straight over the barrier, so a
        // ray down from y 10 would meet it first if inactive objects counted.
        hidden->gameObject()->SetActive(false);
        Frames(1);
    }
    // Gives the name of the nearest solid hit, or an empty string for a miss, so one comparison
    // covers both outcomes.
    std::string HitName(Vec3 origin, Vec3 dir, float max = kInfinity, LayerMask mask = LayerMask::All()) {
        auto hit = physics.Raycast(origin, dir, max, mask);
        return hit ? hit->collider->gameObject()->name() : "";
    }
};

TEST(Queries, RaysHitTheNearestSolidBoxOnly) {
    QueryScene s;
    struct Case {
        const char* what;
        Vec3 origin, dir;
        float max;
        const char* expect;
        float distance;
    };
    // The distances follow from the boxes: the barrier's top is at y 2, so 10 - 2 = 8, and its
    // front is at z 4.5, so 4.5 - (-10) = 14.5, which a limit of 14 does not reach. At x 2.5 a ray
    // clears the barrier's ±1 but is still over the ground's ±3.
    const Case cases[] = {
        {"down onto the barrier, through the trigger and past the hidden box",
         {0, 10, 5},
         {0, -1, 0},
         kInfinity,
         "barrier",
         8},
        {"down beside the barrier reaches the ground", {2.5f, 10, 5}, {0, -1, 0}, kInfinity, "ground", 10},
        {"starting inside the barrier skips it (the probe below a hit)",
         {0, 1.9f, 5},
         {0, -1, 0},
         kInfinity,
         "ground",
         1.9f},
        {"starting on its top face going in hits it at 0", {0, 2, 5}, {0, -2, 0}, kInfinity, "barrier", 0},
        {"starting on its side face going out misses it", {1, 1, 5}, {1, 0, 0}, kInfinity, "", 0},
        {"forward along the run axis", {0, 1, -10}, {0, 0, 1}, kInfinity, "barrier", 14.5f},
        {"too short", {0, 1, -10}, {0, 0, 1}, 14, "", 0},
        {"straight up from under the trigger: nothing solid", {0, 2.5f, 5}, {0, 1, 0}, kInfinity, "", 0},
        {"zero direction", {0, 10, 5}, {0, 0, 0}, kInfinity, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = s.physics.Raycast(c.origin, c.dir, c.max);
        EXPECT_EQ(hit ? hit->collider->gameObject()->name() : "", c.expect);
        if (hit && *c.expect) {
            EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        }
    }
    auto top = s.physics.Raycast({0, 10, 5}, Vec3::Down());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->normal, Vec3(0, 1, 0));
    EXPECT_NEAR(top->point.y, 2, 1e-5f);

    // Layer masks: the barrier layer left out, the ray goes on to the ground.
    EXPECT_EQ(s.HitName({0, 10, 5}, Vec3::Down(), kInfinity, ~LayerMask::Of(QueryScene::kBarrierLayer)),
              "ground");
    EXPECT_EQ(s.HitName({0, 10, 5}, Vec3::Down(), kInfinity, LayerMask::GetMask({"TPW-Barrier"})), "barrier");

    std::vector<RaycastHit> all;
    EXPECT_EQ(s.physics.RaycastAll({0, 10, 5}, Vec3::Down(), all), 2);
    EXPECT_EQ(all[0].collider, s.barrier);
    EXPECT_EQ(all[1].collider, s.ground);
}

TEST(Queries, RaysAndSpheresSeeCollidersMovedThisFrame) {
    QueryScene s;
    s.barrier->transform()->SetPosition({0, 1, 20});  // moved between steps, as the track does
    // Asks for zero frames, so SyncTransforms alone has to carry the move into the queries.
    s.Frames(0);
    s.physics.SyncTransforms();
    EXPECT_EQ(s.HitName({0, 10, 5}, Vec3::Down()), "ground");
    EXPECT_EQ(s.HitName({0, 10, 20}, Vec3::Down()), "barrier");
    // Without an explicit sync, the next frame's first query refreshes on its own.
    s.barrier->transform()->SetPosition({0, 1, 5});
    s.driver.RunFrames(1, 0.001f);  // a frame with no fixed step
    EXPECT_EQ(s.HitName({0, 10, 5}, Vec3::Down()), "barrier");
}

TEST(Queries, OverlapSphereIncludesTriggersAndHonoursTheMask) {
    QueryScene s;
    std::vector<Collider*> found;
    s.physics.OverlapSphere({0, 3, 5}, 0.1f, LayerMask::All(), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], s.coin);

    // The vector still holds the coin from the call before, so a size of 3 also shows that old
    // results are replaced. The hidden box is about 5.7 from the centre, well inside 15: being
    // inactive is what keeps it out.
    s.physics.OverlapSphere({0, 1, 0}, 15, LayerMask::All(), found);
    EXPECT_EQ(found.size(), 3u) << "ground, barrier, coin; the hidden box is not there";

    std::vector<Ref<Collider>> barriers;
    s.physics.OverlapSphere({0, 1, 0}, 15, LayerMask::GetMask({"TPW-Barrier"}), barriers);
    ASSERT_EQ(barriers.size(), 1u);
    EXPECT_EQ(barriers[0].Get(), s.barrier);
    EXPECT_TRUE(barriers[0]->bounds().Contains({0, 1, 5}));
    EXPECT_FALSE(barriers[0]->bounds().Contains({0, 2.5f, 5}));

    s.physics.OverlapSphere({0, 0.3f, 3.9f}, 0.5f, LayerMask::All(), found);
    EXPECT_EQ(found.size(), 1u) << "only the ground: the barrier's face is 0.6 away";
}

TEST(Queries, BoundsFollowScaleParentsAndHalfTurns) {
    PhysicsScene s;
    GameObject* parent = s.world.CreateObject("segment");
    parent->transform()->SetPosition({10, 0, 100});
    parent->transform()->SetLocalScale({2, 1, 1});
    GameObject* child = s.world.CreateObject("part", parent->transform());
    child->transform()->SetLocalPosition({1, 0, 0});
    child->transform()->SetLocalEulerAngles({0, 180, 0});
    auto* box = child->AddComponent<BoxCollider>();
    box->center = {0.5f, 0, 1};
    box->size = {1, 2, 3};
    // Traced for the centre: (0.5, 0, 1) turns to (-0.5, 0, -1), the child's offset makes it (0.5,
    // 0, -1), the parent's scale (1, 0, -1) and the parent's position (11, 0, 99). A half turn
    // keeps the box on the axes, so only the parent's x scale changes the size.
    const Bounds b = box->bounds();
    // Turned half way round, the centre offset flips, then the parent doubles x and moves it all.
    EXPECT_NEAR(b.center().x, 10 + 2 * (1 - 0.5f), 1e-4f);
    EXPECT_NEAR(b.center().z, 100 - 1, 1e-4f);
    EXPECT_NEAR(b.size().x, 2, 1e-4f);
    EXPECT_NEAR(b.size().y, 2, 1e-4f);
    EXPECT_NEAR(b.size().z, 3, 1e-4f);
    parent->transform()->SetPosition({10, 0, 50});
    s.physics.SyncTransforms();
    EXPECT_TRUE(s.physics.Raycast({11, 10, 49}, Vec3::Down()));
}

// Rays cast against the solids of a stretch gathered once hit what RaycastAll hits, in the same order.
TEST(Queries, RaysAgainstGatheredSolidsHitWhatRaycastAllHits) {
    QueryScene s;
    s.MakeBox("far barrier", {0, 1, 12}, {2, 2, 1}, false);
    s.MakeBox("tall", {2, 3, 8}, {1, 6, 1}, false);
    s.MakeBox("same start", {-2, 1, 8}, {1, 2, 1}, false);
    s.MakeBox("behind", {0, 1, -5}, {2, 2, 1}, false);
    s.Frames(1);
    std::vector<Collider*> solids;
    const float from = -2, length = 30;
    s.physics.SolidsInZ(from, from + length, LayerMask::All(), solids);
    for (const Collider* c : solids)
        EXPECT_FALSE(c->isTrigger);
    std::vector<RaycastHit> plain, gathered;
    // The grid mixes hits and misses: x 0 meets both barriers at the two lower heights, x 2 meets
    // the tall box at all four, x 5 meets nothing. A limit of 6 stops short of the nearest face,
    // at 4.5 - (-2) = 6.5, so there and at 0 both lists are empty.
    for (float x : {-2.0f, 0.0f, 2.0f, 5.0f})
        for (float y : {0.5f, 1.5f, 3.0f, 5.5f})
            for (float max : {length, 6.0f, 0.0f}) {
                SCOPED_TRACE(::testing::Message() << "x " << x << " y " << y << " max " << max);
                const Vec3 origin{x, y, from};
                s.physics.RaycastAll(origin, {0, 0, 1}, plain, max);
                s.physics.RaycastAll(origin, {0, 0, 1}, solids, gathered, max, LayerMask::All());
                ASSERT_EQ(gathered.size(), plain.size());
                for (std::size_t i = 0; i < plain.size(); ++i) {
                    EXPECT_EQ(gathered[i].collider, plain[i].collider);
                    // Compared exactly, not within a tolerance: both routes must arrive at the
                    // same float.
                    EXPECT_EQ(gathered[i].distance, plain[i].distance);
                }
            }
}

// A collider's world box is remembered, and made again whenever anything it depends on changes: the
// track above it moving, its own turn, its centre and size.
TEST(Queries, AColliderBoxFollowsEveryChangeItDependsOn) {
    PhysicsScene s;
    BoxCollider* box = s.MakeBox("crate", {0, 1, 10}, {2, 2, 2});
    // Asks for the bounds afresh on each call, with no frame or sync between the changes, so a
    // stale box fails right after the change that should have renewed it.
    auto expect = [&](Vec3 min, Vec3 max) {
        const Bounds b = box->bounds();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(b.min[axis], min[axis], 1e-4f) << axis;
            EXPECT_NEAR(b.max[axis], max[axis], 1e-4f) << axis;
        }
    };
    expect({-1, 0, 9}, {1, 2, 11});
    expect({-1, 0, 9}, {1, 2, 11});  // asked again: the same box
    s.track->transform()->SetLocalPosition({0, 0, -4});
    expect({-1, 0, 5}, {1, 2, 7});
    box->size = {2, 1, 4};  // under the object's scale of 2
    expect({-2, 0, 2}, {2, 2, 10});
    // The offset is scaled as well: 0.5 × 2 lifts the box by 1, from y 0..2 to 1..3.
    box->center = {0, 0.5f, 0};
    expect({-2, 1, 2}, {2, 3, 10});
    // A quarter turn about y swaps the x and z extents, giving x ±4 and z 6 ± 2. The lifted centre
    // lies on the turning axis, so it stays put.
    box->transform()->SetLocalEulerAngles({0, 90, 0});
    expect({-4, 1, 4}, {4, 3, 8});
}

}  // namespace
}  // namespace qr::testing
