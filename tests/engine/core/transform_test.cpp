/*
 * Checks transform hierarchies and the vector, rotation and smoothing helpers they rest on. The
 * hierarchy tests build small trees in a world, change local or world placement, and compare the
 * result with values worked out by hand or by multiplying fresh matrices. Others cover
 * reparenting, child lookup, Euler angles and LookAt. The MathHelpers tests need no world and call
 * the functions directly.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/world.h"

namespace qr {
namespace {

// Compares each component on its own, so a failure names the axis. The default tolerance suits
// positions of modest size; angle checks pass a wider one.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct TransformTest : ::testing::Test {
    World world;
    Transform* Make(const char* name, Transform* parent = nullptr) {
        return world.CreateObject(name, parent)->transform();
    }
};

TEST_F(TransformTest, WorldPlacementFollowsParentsAndConvertsPointsBothWays) {
    Transform* segment = Make("Segment");
    segment->SetLocalPosition({0, 0, 100});
    segment->SetLocalEulerAngles({0, 90, 0});
    segment->SetLocalScale({2, 2, 2});
    Transform* coin = Make("Coin", segment);
    coin->SetLocalPosition({1, 0, 0});

    ExpectNear(coin->position(), {0, 0, 98});  // +x under a 90° yaw points to −z, doubled
    ExpectNear(segment->InverseTransformPoint(coin->position()), {1, 0, 0});
    ExpectNear(coin->lossyScale(), {2, 2, 2});

    segment->SetPosition({0, 0, 50});  // moving the parent moves the cached child
    // The coin's offset from its parent is still 2 units towards −z, so 50 − 2 gives 48.
    ExpectNear(coin->position(), {0, 0, 48});
    coin->SetPosition({5, 1, 50});
    // Setting a world position solves for the local one: (5, 1, 50) less the parent's (0, 0, 50)
    // is (5, 1, 0), undoing the 90° yaw turns +x into +z, and halving for the scale gives (0, 0.5,
    // 2.5).
    ExpectNear(coin->localPosition(), {0, 0.5f, 2.5f});
}

// The local matrix is kept between frames: whatever changes, above or below, the world placement is the
// product of the local placements as they are now.
TEST_F(TransformTest, KeptLocalMatricesFollowEveryChange) {
    Transform* track = Make("Track");
    Transform* segment = Make("Segment", track);
    Transform* coin = Make("Coin", segment);
    segment->SetLocalPosition({0, 0, 40});
    coin->SetLocalPosition({5, 1, 2});
    // Rebuilds the placement from the local values at each call, keeping no matrix, so it can
    // expose a stale one. It holds only while the coin sits under the segment.
    const auto expected = [&] {
        const Mat4 world =
            Mat4::TRS(track->localPosition(), track->localRotation(), track->localScale()) *
            Mat4::TRS(segment->localPosition(), segment->localRotation(), segment->localScale()) *
            Mat4::TRS(coin->localPosition(), coin->localRotation(), coin->localScale());
        return world.MultiplyPoint({0, 0, 0});
    };
    for (int frame = 0; frame < 30; ++frame) {
        segment->SetLocalPosition({0, 0, 40 - 0.5f * static_cast<float>(frame)});  // the track comes closer
        // Turning or scaling the coin leaves its own origin where it was, so only the
        // TransformPoint check further down can notice a stale matrix here.
        if (frame % 3 == 0) coin->Rotate({0, 45, 0});                              // the coin turns
        if (frame == 10) coin->SetLocalScale({2, 2, 2});
        // Only the topmost transform changes here, yet the coin two levels below must follow.
        if (frame == 20) track->SetLocalEulerAngles({0, 90, 0});
        // From frame 25 the coin hangs directly on the track. The segment goes on moving in the
        // later frames, and that must no longer affect the coin.
        if (frame == 25) coin->SetParent(track, true);
        SCOPED_TRACE(frame);
        // Leaves out the segment's matrix once the coin has changed parent.
        const Vec3 want =
            coin->parent() == track
                ? (Mat4::TRS(track->localPosition(), track->localRotation(), track->localScale()) *
                   Mat4::TRS(coin->localPosition(), coin->localRotation(), coin->localScale()))
                      .MultiplyPoint({0, 0, 0})
                : expected();
        ExpectNear(coin->position(), want);
        // Covers rotation and scale, which the origin alone does not show: one local unit along x
        // must land at the rotated x axis times the world scale.
        ExpectNear(coin->TransformPoint({1, 0, 0}) - coin->position(),
                   coin->rotation() * Vec3{coin->lossyScale().x, 0, 0});
    }
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacement) {
    Transform* a = Make("a");
    a->SetLocalPosition({10, 0, 0});
    Transform* b = Make("b");
    b->SetLocalPosition({0, 5, 0});
    Transform* item = Make("item");
    item->SetLocalPosition({1, 1, 1});

    item->SetParent(a, /*worldPositionStays=*/true);
    ExpectNear(item->position(), {1, 1, 1});
    // The world position is kept by rewriting the local one: 1 − 10 gives −9 on x.
    ExpectNear(item->localPosition(), {-9, 1, 1});
    item->SetParent(b, /*worldPositionStays=*/false);
    ExpectNear(item->localPosition(), {-9, 1, 1});
    // Here the local position is kept instead, so the item jumps in the world: y becomes 5 + 1.
    ExpectNear(item->position(), {-9, 6, 1});

    EXPECT_FALSE(a->SetParent(a)) << "no parent of itself";
    // With the item under a, putting a under the item would close a loop.
    item->SetParent(a);
    EXPECT_FALSE(a->SetParent(item)) << "no cycles";
    // The refused calls changed nothing: a still has the item as its one child, and b lost it when
    // it moved.
    EXPECT_EQ(a->childCount(), 1);
    EXPECT_EQ(b->childCount(), 0);
}

TEST_F(TransformTest, ChildrenKeepOrderAndAreFoundByNameOrDepthFirst) {
    Transform* hero = Make("Hero");
    Transform* body = Make("Body", hero);
    Transform* props = Make("Props", hero);
    Transform* hand = Make("Hand", body);
    Transform* magnet = Make("Magnet", hand);
    // The second Magnet sits nearer the root than the first, so a breadth-first search would find
    // this one and fail the FindDeep check on hero.
    Transform* magnet2 = Make("Magnet", props);

    EXPECT_EQ(hero->GetChild(0), body);
    EXPECT_EQ(hero->GetChild(1), props);
    EXPECT_EQ(hero->GetChild(2), nullptr);
    EXPECT_EQ(hero->GetChild(-1), nullptr);
    EXPECT_EQ(hero->Find("Body"), body);
    EXPECT_EQ(hero->Find("Hand"), nullptr) << "Find looks only at direct children";
    EXPECT_EQ(hero->Find("Body/Hand/Magnet"), magnet);
    EXPECT_EQ(hero->FindDeep("Magnet"), magnet) << "depth first, in child order";
    EXPECT_EQ(props->FindDeep("Magnet"), magnet2);
    props->SetAsFirstSibling();
    EXPECT_EQ(hero->GetChild(0), props);
    // Moving Props to the front pushes Body from index 0 to 1.
    EXPECT_EQ(body->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vec3 in, out;
    };
    // Inputs outside the range come back by whole turns: −90 + 360 = 270, −10 + 360 = 350, and 720
    // becomes 0.
    const Case cases[] = {
        {{0, -90, 0}, {0, 270, 0}}, {{30, 45, 60}, {30, 45, 60}}, {{-10, 0, 0}, {350, 0, 0}},
        {{0, 720, 0}, {0, 0, 0}},   {{0, 0, -180}, {0, 0, 180}},
    };
    Transform* t = Make("t");
    for (const Case& c : cases) {
        t->SetLocalEulerAngles(c.in);
        Vec3 e = t->localEulerAngles();
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(e[i], 0.0f);
            // The upper bound is exclusive: a full turn has to read as 0, not 360.
            EXPECT_LT(e[i], 360.0f);
        }
        ExpectNear(e, c.out, 1e-2f);
    }
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
    Transform* camera = Make("Camera");
    camera->SetPosition({0, 10, -10});
    camera->LookAt({0, 0, 0});
    // The direction is target minus position, (0, −10, 10), scaled to unit length. Equal parts
    // down and forward make a 45° pitch, and looking down counts as positive.
    ExpectNear(camera->forward(), Vec3{0, -1, 1}.Normalized());
    ExpectNear(camera->eulerAngles(), {45, 0, 0}, 1e-2f);
}

// Euler angles turn about the unit axes exactly as AngleAxis does, to the bit (a run's hash depends on it),
// zero and negative zero included.
TEST(MathHelpers, EulerIsAngleAxisAboutTheThreeAxesToTheBit) {
    const float angles[] = {0.0f, -0.0f, 90.0f, -45.5f, 359.9f, 1e-3f, 720.25f};
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                const Quat euler = Quat::Euler(x, y, z);
                // The product applies right to left: roll about z first, then pitch about x, then
                // yaw about y. Another order gives a different rotation once two angles are
                // non-zero.
                const Quat expected = Quat::AngleAxis(y, Vec3::Up()) * Quat::AngleAxis(x, Vec3::Right()) *
                                      Quat::AngleAxis(z, Vec3::Forward());
                SCOPED_TRACE(::testing::Message() << x << " " << y << " " << z);
                // Compares bytes because == treats 0.0 and −0.0 as equal and would miss a changed
                // sign.
                EXPECT_EQ(std::memcmp(&euler, &expected, sizeof euler), 0);
            }
}

TEST(MathHelpers, MoveTowardsAndLerpNeverOvershoot) {
    EXPECT_EQ(Mathf::MoveTowards(0.0f, 5.0f, 2.0f), 2.0f);
    EXPECT_EQ(Mathf::MoveTowards(4.5f, 5.0f, 2.0f), 5.0f);
    EXPECT_EQ(Mathf::MoveTowards(0.0f, -5.0f, 2.0f), -2.0f);
    // The vector (3, 4, 0) has length 5, so one unit along it is (0.6, 0.8, 0); a step of 10 is
    // cut at the target.
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0});
    ExpectNear(Vec3::MoveTowards({0, 0, 0}, {3, 4, 0}, 10), {3, 4, 0});
    ExpectNear(Vec3::Lerp({0, 0, 0}, {10, 0, 0}, 1.5f), {10, 0, 0});
    EXPECT_FLOAT_EQ(Mathf::Lerp(2, 4, 0.25f), 2.5f);
    // Takes the short way through 360, so 350 to 10 is +20 and not −340.
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
}

TEST(MathHelpers, SmoothDampSettlesOnTheTargetWithoutPassingIt) {
    // SmoothDamp reads and updates the velocity passed to it, so each moving value needs its own
    // variable, kept from step to step.
    float x = 0, velocity = 0;
    Vec3 p{}, pv{};
    for (int i = 0; i < 120; ++i) {
        x = Mathf::SmoothDamp(x, 10, velocity, 0.3f, 1.0f / 60);
        p = Vec3::SmoothDamp(p, {10, -4, 0}, pv, 0.3f, 1.0f / 60);
        // Checked in each step, because an overshoot that settles back later would not show in the
        // final value.
        ASSERT_LE(x, 10.0f);
        ASSERT_LE(p.x, 10.0f);
    }
    EXPECT_NEAR(x, 10, 0.05f);
    ExpectNear(p, {10, -4, 0}, 0.05f);
    EXPECT_EQ(Mathf::SmoothDamp(3, 10, velocity, 0.3f, 0), 3) << "no time, no move";
}

}  // namespace
}  // namespace qr
