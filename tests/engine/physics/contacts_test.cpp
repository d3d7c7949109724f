#include <gtest/gtest.h>

#include "tests/engine/physics/physics_scene.h"
#include "tests/support/alloc_counter.h"

namespace qr::testing {
namespace {

TEST(Contacts, LandingOnAPassingBoxIsOneContactUntilItLeaves) {
    PhysicsScene s;
    s.MakeHero({0, 1.5f, 0});
    auto* roof = s.MakeBox("roof", {0, -0.5f, 4}, {3, 1, 10});  // top at y 0, spans z -1..9
    auto* roofLog = roof->gameObject()->AddComponent<ContactLog>();
    s.trackMover->speed = 10;

    s.Frames(40);  // falls, lands, rides while the roof slides under it
    EXPECT_EQ(s.heroLog->Count("enter", "roof"), 1);
    EXPECT_EQ(s.heroLog->Count("exit", "roof"), 0);
    EXPECT_NEAR(s.hero->transform()->position().y, 0, 0.02f);
    EXPECT_EQ(s.hero->transform()->position().z, 0);
    EXPECT_NEAR(s.body->velocity().y, 0,
                0.25f);  // the fall is cancelled into the roof, leaving one step of g

    const auto* landing = s.heroLog->First("enter", "roof");
    ASSERT_NE(landing, nullptr);
    EXPECT_EQ(landing->collision.otherId, roof->gameObject()->Id());
    EXPECT_EQ(landing->collision.thisCollider.Get(), s.heroCollider);
    EXPECT_NEAR(s.HeroLocal(landing->collision).y, -0.5f, 1e-3f);  // the bottom face
    EXPECT_EQ(landing->collision.GetContact(0).normal, Vec3(0, 1, 0));

    // The roof's own object hears of the same contact, seen from its side.
    ASSERT_EQ(roofLog->Count("enter", "hero"), 1);
    EXPECT_EQ(roofLog->First("enter", "hero")->collision.GetContact(0).normal, Vec3(0, -1, 0));
    EXPECT_EQ(roofLog->First("enter", "hero")->collision.rigidbody.Get(), s.body);

    s.Frames(60);  // the roof's far end passes z 0 after ~1 s: the hero drops off it
    EXPECT_EQ(s.heroLog->Count("enter", "roof"), 1);
    EXPECT_EQ(s.heroLog->Count("exit", "roof"), 1);
    EXPECT_EQ(roofLog->Count("exit", "hero"), 1);
    EXPECT_LT(s.hero->transform()->position().y, -1);
}

// A contact begins on a real overlap (touching counts) and then lasts while the two stay within the
// contact offset of each other, so a body resting on a box does not flicker between exit and enter.
TEST(Contacts, AContactLastsWithinTheContactOffsetAndEndsBeyondIt) {
    PhysicsScene s;
    const float offset = s.physics.contactOffset;
    ASSERT_GT(offset, 0);
    s.MakeHero({0, 0, 0}, false);  // feet exactly on the box's top: touching
    s.MakeBox("floor", {0, -0.5f, 0}, {4, 1, 4}, false);
    s.Frames(1);
    ASSERT_EQ(s.heroLog->Count("enter", "floor"), 1);
    const struct {
        float gap;
        bool contact;
    } steps[] = {{0.5f * offset, true}, {0.95f * offset, true}, {1.5f * offset, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.gap);
        s.hero->transform()->SetPosition({0, step.gap, 0});
        s.Frames(1);
        EXPECT_EQ(s.heroLog->Count("exit", "floor"), step.contact ? 0 : 1);
    }
    // Apart, coming back within the offset is not a new contact: only touching again is.
    s.hero->transform()->SetPosition({0, 0.5f * offset, 0});
    s.Frames(1);
    EXPECT_EQ(s.heroLog->Count("enter", "floor"), 1);
    s.hero->transform()->SetPosition({0, 0, 0});
    s.Frames(1);
    EXPECT_EQ(s.heroLog->Count("enter", "floor"), 2);
}

TEST(Contacts, ContactPointsTellTheSideThatWasTouched) {
    struct Case {
        const char* name;
        Vec3 boxCenter, boxSize;
        Vec3 heroStep;  // the hero's own move per frame (a lane change)
        float trackSpeed;
        Vec3 expectLocal;  // in the hero collider's frame: x exactly, z only as a side
    };
    const Case cases[] = {
        {"right", {2.0f, 1, 0}, {1, 4, 4}, {0.1f, 0, 0}, 0, {0.5f, 0, 0}},
        {"left", {-2.0f, 1, 0}, {1, 4, 4}, {-0.1f, 0, 0}, 0, {-0.5f, 0, 0}},
        {"front", {0, 1, 3}, {2, 4, 1}, {0, 0, 0}, 10, {0, 0, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsScene s;
        s.MakeHero({0, 0, 0}, false);
        s.MakeBox("wall", c.boxCenter, c.boxSize);
        s.trackMover->speed = c.trackSpeed;
        for (int i = 0; i < 40 && s.heroLog->Count("enter", "wall") == 0; ++i) {
            s.hero->transform()->SetPosition(s.hero->transform()->position() + c.heroStep);
            s.Frames(1);
        }
        const auto* hit = s.heroLog->First("enter", "wall");
        ASSERT_NE(hit, nullptr);
        const Vec3 q = s.HeroLocal(hit->collision);
        EXPECT_NEAR(q.x, c.expectLocal.x, c.expectLocal.x != 0 ? 1e-3f : 0.05f);
        EXPECT_NEAR(q.y, 0, 0.05f);  // centre of the touching patch: the wall covers the hero's height
        if (c.expectLocal.z != 0) {
            EXPECT_GT(q.z, 0.3f);  // on the wall's near face, inside the hero's depth
        }
        EXPECT_EQ(s.hero->transform()->position().z, 0) << "the run axis is never pushed";
    }
}

TEST(Contacts, SideHitPushesTheBodyOutButAFrontHitPassesThrough) {
    PhysicsScene s;
    s.MakeHero({0, 0, 0}, false);
    s.MakeBox("wall", {1.4f, 1, 0}, {1, 4, 4});      // spans x 0.9..1.9; the hero spans -0.5..0.5
    s.hero->transform()->SetPosition({0.6f, 0, 0});  // 0.2 into the wall
    s.Frames(1);
    EXPECT_NEAR(s.hero->transform()->position().x, 0.4f, 1e-4f);

    PhysicsScene f;
    f.MakeHero({0, 0, 0}, false);
    f.MakeBox("train", {0, 1, 3}, {2, 4, 2});
    f.trackMover->speed = 20;
    f.Frames(30);
    EXPECT_EQ(f.heroLog->Count("enter", "train"), 1);
    EXPECT_EQ(f.heroLog->Count("exit", "train"), 1) << "the train passed through the crashed hero";
    EXPECT_NEAR(f.hero->transform()->position().x, 0, 1e-5f);
    EXPECT_NEAR(f.hero->transform()->position().y, 0, 1e-5f);
}

TEST(Contacts, HalfHeightColliderPassesUnderAHighBar) {
    for (bool rolling : {false, true}) {
        SCOPED_TRACE(rolling ? "rolling" : "upright");
        PhysicsScene s;
        s.MakeHero({0, 0, 0});
        s.MakeBox("ground", {0, -0.5f, 0}, {3, 1, 200}, false);
        s.MakeBox("bar", {0, 2.0f, 4}, {3, 1.6f, 0.5f});  // from y 1.2 up
        if (rolling) {
            s.heroColliderObject->transform()->SetLocalScale({1, 1, 1});
            s.heroColliderObject->transform()->SetLocalPosition({0, 0.5f, 0});
        }
        s.trackMover->speed = 10;
        s.Frames(60);
        EXPECT_EQ(s.heroLog->Count("enter", "bar"), rolling ? 0 : 1);
        EXPECT_EQ(s.heroLog->Count("enter", "ground"), 1);
        EXPECT_EQ(s.heroLog->Count("exit", "ground"), 0) << "resting contact lasts";
    }
}

TEST(Contacts, SeamBetweenTwoBoxesReportsTheNewBoxBeforeTheOldOneEnds) {
    PhysicsScene s;
    s.MakeHero({0, 0, 0});
    s.MakeBox("a", {0, -0.5f, 2}, {3, 1, 6});  // z -1..5
    s.MakeBox("b", {0, -0.5f, 8}, {3, 1, 6});  // z 5..11
    s.trackMover->speed = 10;
    s.Frames(50);  // the seam passes z 0 after 0.5 s; b's end only after 1.15 s
    ASSERT_EQ(s.heroLog->Count("enter", "b"), 1);
    ASSERT_EQ(s.heroLog->Count("exit", "a"), 1);
    int enterB = -1, exitA = -1;
    for (std::size_t i = 0; i < s.heroLog->entries.size(); ++i) {
        const auto& e = s.heroLog->entries[i];
        if (e.kind == "enter" && e.otherName == "b") enterB = static_cast<int>(i);
        if (e.kind == "exit" && e.otherName == "a") exitA = static_cast<int>(i);
    }
    EXPECT_LT(enterB, exitA);
    EXPECT_NEAR(s.HeroLocal(s.heroLog->First("enter", "b")->collision).y, -0.5f, 1e-3f);
    EXPECT_NEAR(s.hero->transform()->position().y, 0, 0.02f) << "no dip at the seam";
}

TEST(Contacts, TriggerEntryIsDeliveredOnceToBothSidesPerEntry) {
    PhysicsScene s;
    s.MakeHero({0, 0, 0}, false);
    auto* coin = s.MakeBox("coin", {0, 1, 3}, {0.5f, 0.5f, 0.5f}, true, true);
    auto* coinLog = coin->gameObject()->AddComponent<ContactLog>();
    s.trackMover->speed = 10;
    s.Frames(40);  // in and out again
    EXPECT_EQ(s.heroLog->Count("trigger", "coin"), 1);
    EXPECT_EQ(coinLog->Count("trigger", "heroCollider"), 1);
    EXPECT_EQ(s.heroLog->Count("enter", "coin"), 0) << "a trigger is not solid";
    EXPECT_EQ(s.hero->transform()->position(), Vec3(0, 0, 0));

    // Pick it up on entry (hide it), show it again ahead: a fresh entry.
    s.heroLog->onEntry = [&](const ContactLog::Entry& e) {
        if (e.kind == "trigger") coin->gameObject()->SetActive(false);
    };
    coin->transform()->SetPosition({0, 1, 2});
    s.Frames(20);
    EXPECT_EQ(s.heroLog->Count("trigger", "coin"), 2);
    EXPECT_FALSE(coin->gameObject()->activeSelf());
    EXPECT_EQ(coinLog->Count("trigger", "heroCollider"), 1) << "hidden before its own turn";
}

TEST(Contacts, DestroyingInsideCallbacksIsSafe) {
    // The hero destroys whatever it touches or enters: the other side is not called any more, and the
    // contact's end still reaches the hero, keyed by the id it was given at the start.
    PhysicsScene s;
    s.MakeHero({0, 0, 0}, false);
    auto* wall = s.MakeBox("wall", {0, 1, 3}, {2, 4, 1});
    auto* coin = s.MakeBox("coin", {0, 1, 1.5f}, {0.5f, 0.5f, 0.5f}, true, true);
    auto* wallLog = wall->gameObject()->AddComponent<ContactLog>();
    auto* coinLog = coin->gameObject()->AddComponent<ContactLog>();
    int otherSideCalls = 0;  // the logs themselves are freed with their objects
    wallLog->onEntry = coinLog->onEntry = [&](const ContactLog::Entry&) { ++otherSideCalls; };
    const ObjectId wallId = wall->gameObject()->Id();
    s.trackMover->speed = 10;
    s.heroLog->onEntry = [&](const ContactLog::Entry& e) {
        if (e.kind == "enter") s.world.Destroy(e.collision.gameObject.Get());
        if (e.kind == "trigger") s.world.Destroy(s.world.Find("track/coin"));
    };
    s.Frames(30);
    EXPECT_EQ(s.heroLog->Count("trigger", "coin"), 1);
    EXPECT_EQ(s.heroLog->Count("enter", "wall"), 1);
    EXPECT_EQ(otherSideCalls, 0);
    int exits = 0;
    for (const auto& e : s.heroLog->entries)
        exits += e.kind == "exit" && e.other == wallId;
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(s.physics.activeColliderCount(), 1u);

    // The other side destroys the hero in its own callback: nothing is called on the dead hero after.
    PhysicsScene t;
    t.MakeHero({0, 0, 0}, false);
    auto* train = t.MakeBox("train", {0, 1, 3}, {2, 4, 1});
    auto* trainLog = train->gameObject()->AddComponent<ContactLog>();
    Ref<GameObject> hero = t.hero;
    trainLog->onEntry = [&](const ContactLog::Entry& e) {
        if (e.kind == "enter") t.world.Destroy(hero.Get());
    };
    t.trackMover->speed = 10;
    t.Frames(30);
    EXPECT_TRUE(hero.IsNull());
    EXPECT_EQ(trainLog->Count("enter", "hero"), 1);
    EXPECT_EQ(t.physics.activeColliderCount(), 1u);
}

TEST(Contacts, HiddenCollidersAreNotThere) {
    PhysicsScene s;
    s.MakeHero({0, 1, 0});
    auto* floor = s.MakeBox("floor", {0, -0.5f, 0}, {3, 1, 3}, false);
    floor->gameObject()->SetActive(false);
    s.Frames(10);
    EXPECT_LT(s.hero->transform()->position().y, 0.9f);
    EXPECT_EQ(s.heroLog->entries.size(), 0u);
    EXPECT_FALSE(s.physics.Raycast({0, 5, 0}, Vec3::Down(), kInfinity, ~LayerMask::Of(s.hero->layer())));

    // Hiding the floor under a standing hero ends the contact; the hero falls.
    PhysicsScene t;
    t.MakeHero({0, 0, 0});
    auto* ground = t.MakeBox("ground", {0, -0.5f, 0}, {3, 1, 3}, false);
    t.Frames(5);
    ASSERT_EQ(t.heroLog->Count("enter", "ground"), 1);
    ground->gameObject()->SetActive(false);
    t.Frames(5);
    EXPECT_EQ(t.heroLog->Count("exit", "ground"), 1);
    EXPECT_LT(t.hero->transform()->position().y, -0.01f);
}

TEST(Contacts, KinematicBodyIsNotPushedButStillReports) {
    PhysicsScene s;
    s.MakeHero({0, 0, 0});
    s.body->isKinematic = true;
    s.MakeBox("wall", {0.8f, 1, 0}, {1, 4, 4}, false);
    s.Frames(3);
    EXPECT_EQ(s.hero->transform()->position(), Vec3(0, 0, 0));
    EXPECT_EQ(s.heroLog->Count("enter", "wall"), 1);
}

TEST(Contacts, SleepHoldsTheBodyUntilAPushWakesIt) {
    PhysicsScene s;
    s.MakeHero({0, 3, 0});
    s.body->Sleep();
    s.Frames(10);
    EXPECT_EQ(s.hero->transform()->position().y, 3);
    EXPECT_TRUE(s.body->IsSleeping());
    s.body->AddForce({0, -7, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(s.body->IsSleeping());
    s.Frames(1);
    EXPECT_NEAR(s.hero->transform()->position().y, 3 - (7 + 9.81f * 0.02f) * 0.02f, 1e-4f);
}

TEST(Contacts, WarmStepsAllocateNothing) {
    PhysicsScene s;
    s.MakeHero({0, 0, 0});
    for (int i = 0; i < 40; ++i)
        s.MakeBox("box", {(i % 3 - 1) * 2.0f, -0.5f, i * 3.0f}, {2, 1, 3});
    s.MakeBox("coin", {0, 1, 30}, {0.5f, 0.5f, 0.5f}, true, true);
    s.trackMover->speed = 10;
    s.Frames(30);  // warm: lists sized, first contacts made
    AllocationScope scope;
    s.Frames(60);  // contacts begin and end, a trigger entry, rays from a callback-free loop
    for (int i = 0; i < 20; ++i)
        (void)s.physics.Raycast({0, 0.5f, 0}, Vec3::Down());
    EXPECT_EQ(scope.Count(), 0u);
    EXPECT_GE(s.heroLog->entries.size(), 2u);
}

}  // namespace
}  // namespace qr::testing
