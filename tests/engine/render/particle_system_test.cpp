// ParticleSystem: bursts and rates, life and isPlaying, stop/restart through children, gravity, and
// determinism that leaves the world's random sequence alone.
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"

namespace qr {
namespace {

// Builds a system with every source of variation switched off: nothing plays by itself, no rate
// emission, and each particle lives exactly 1 s. A test then adds only the bursts or rate it
// needs, so the expected counts can be worked out by hand.
ParticleSystem* MakeSystem(World& world, Transform* parent = nullptr) {
    GameObject* object = world.CreateObject("Effect", parent);
    auto* ps = object->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->emissionRate = 0;
    ps->minLifetime = ps->maxLifetime = 1.0f;
    return ps;
}

// Time runs 0.1, 0.3, 0.6, 1.1, 1.6 s. The burst of 30 falls in the first step and the burst of 5,
// due at 0.25 s, in the second. Emission stops at 0.5 s, but isPlaying stays true until the last
// particle has died.
TEST(ParticleSystemTest, OneShotBurstLivesItsLifetimeThenStopsPlaying) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->loop = false;
    ps->duration = 0.5f;
    ps->bursts = {{0.0f, 30}, {0.25f, 5}};
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isPlaying());
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 35);
    ps->Simulate(0.3f);  // the cycle ends: no more emission, particles live on
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // At 1.1 s the second burst is still alive: its five particles appeared after 0.1 s, so with a
    // 1 s life none can expire before then.
    ps->Simulate(0.5f);  // the first 30 have lived 1 s
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Simulate(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

// Eight steps of 0.25 s make exactly 2 s, since 0.25 has no rounding error in binary. Two 1 s
// cycles at 10 per second give 20 particles, and the burst at the start of each cycle adds 3, so
// 26.
TEST(ParticleSystemTest, RateEmitsEvenlyAndLoopsRepeatBursts) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->emissionRate = 10;
    ps->duration = 1.0f;
    ps->bursts = {{0.0f, 3}};
    // A life far longer than the test means no particle dies, so the live count equals the number
    // emitted.
    ps->minLifetime = ps->maxLifetime = 100;
    ps->Play();
    for (int i = 0; i < 8; ++i)
        ps->Simulate(0.25f);  // two cycles
    EXPECT_EQ(ps->particleCount(), 2 * 10 + 2 * 3);
}

TEST(ParticleSystemTest, MaxParticlesCapsEmission) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->maxParticles = 8;
    ps->bursts = {{0.0f, 50}};
    ps->Play();
    ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 8);
}

// The first argument of Stop chooses whether children are included, the second whether live
// particles are removed at once. Called without arguments, it reaches the children and leaves
// their particles alone.
TEST(ParticleSystemTest, StopAndRestartReachChildren) {
    World world;
    ParticleSystem* parent = MakeSystem(world);
    ParticleSystem* child = MakeSystem(world, parent->transform());
    ParticleSystem* grandchild = MakeSystem(world, child->transform());
    for (ParticleSystem* ps : {parent, child, grandchild})
        ps->bursts = {{0.0f, 4}};
    parent->Play();
    EXPECT_TRUE(grandchild->isPlaying());
    world.Step(0.1f);  // Update simulates every system
    EXPECT_EQ(grandchild->particleCount(), 4);
    parent->Stop();
    // After an explicit Stop isPlaying is false even with four particles alive, unlike a one-shot
    // effect that runs out, which counts as playing until it is empty.
    EXPECT_FALSE(child->isPlaying());
    EXPECT_EQ(child->particleCount(), 4);  // live particles finish their lives
    parent->Stop(true, true);
    EXPECT_EQ(child->particleCount(), 0);
    parent->Restart();
    world.Step(0.1f);
    EXPECT_EQ(grandchild->particleCount(), 4);
    // With false only the parent stops, so the child that Restart set going keeps playing.
    parent->Stop(false);
    EXPECT_FALSE(parent->isPlaying());
    EXPECT_TRUE(child->isPlaying());
}

TEST(ParticleSystemTest, GravityBendsThePath) {
    World world;
    ParticleSystem* ps = MakeSystem(world);
    ps->bursts = {{0.0f, 1}};
    // No start speed and no spawn radius leave gravity as the only thing that can move the
    // particle.
    ps->minSpeed = ps->maxSpeed = 0;
    ps->shapeRadius = 0;
    ps->gravity = {0, -10, 0};
    ps->Play();
    ps->Simulate(0.05f);  // born at the end of this step
    for (int i = 0; i < 10; ++i)
        ps->Simulate(0.05f);
    ASSERT_EQ(ps->particleCount(), 1);
    // Ten steps of 0.05 s after birth make 0.5 s, and -10 * 0.5 = -5. The exact fall would be
    // 1.25, so the looser bound of -1 on the position leaves room for the error of stepwise
    // integration.
    EXPECT_NEAR(ps->particles()[0].velocity.y, -5.0f, 1e-4f);
    EXPECT_LT(ps->particles()[0].position.y, -1.0f);
}

TEST(ParticleSystemTest, SameSeedSameParticlesAndTheGameRandomIsUntouched) {
    // Each run has a fresh world with the same seed and returns the x of every particle, followed
    // by the world's next random number. Without the effect only that number is returned.
    auto run = [](bool withEffect) {
        World world(42);
        std::vector<float> xs;
        if (withEffect) {
            ParticleSystem* ps = MakeSystem(world);
            ps->shape = ParticleShape::Sphere;
            ps->bursts = {{0.0f, 20}};
            ps->Play();
            world.Step(0.1f);
            for (const auto& p : ps->particles())
                xs.push_back(p.position.x);
        }
        xs.push_back(static_cast<float>(world.random().NextUInt()));
        return xs;
    };
    std::vector<float> a = run(true), b = run(true), plain = run(false);
    EXPECT_EQ(a, b);
    ASSERT_EQ(a.size(), 21u);
    // If emitting had drawn from the world's generator, the number after 20 particles would differ
    // from the one in a world that never had an effect.
    EXPECT_EQ(a.back(), plain.back());
}

TEST(ParticleSystemTest, PausedGameFreezesParticlesUnlessUnscaled) {
    World world;
    ParticleSystem* frozen = MakeSystem(world);
    ParticleSystem* running = MakeSystem(world);
    running->unscaledTime = true;
    for (ParticleSystem* ps : {frozen, running}) {
        // Without looping the burst cannot fire again, so the running system can reach zero once
        // its particles have lived out their second.
        ps->loop = false;
        ps->bursts = {{0.0f, 2}};
        ps->Play();
    }
    world.Step(0.1f);
    // Twenty steps of 0.1 s follow, 2 s against a 1 s life. At scale 0 the scaled system does not
    // age at all, while the unscaled one loses both particles.
    world.time().SetTimeScale(0);
    for (int i = 0; i < 20; ++i)
        world.Step(0.1f);
    EXPECT_EQ(frozen->particleCount(), 2);
    EXPECT_EQ(running->particleCount(), 0);
}

}  // namespace
}  // namespace qr
