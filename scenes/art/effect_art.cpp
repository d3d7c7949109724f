/*
 * Sets up particle systems on objects supplied by the caller, without playing them. Most looks
 * start from Burst, which fills in a one-shot setup, and then override single fields, so those
 * assignments must come after the call. The pickup looks put their systems on direct children,
 * which StartChildEffects later restarts together. The revival, board hit and board sparks carry
 * their system on the object itself, and the speed lines use a silent system there with the
 * visible one two levels below.
 */
#include "scenes/art/effect_art.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "game/track/particle_helpers.h"

namespace qr::art {

namespace {

// A one-shot burst: `count` particles at once, not looping, waiting to be played.
ParticleSystem* Burst(GameObject& object, int count, float lifetime, float speedLow, float speedHigh) {
    auto* p = object.AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = false;
    p->duration = 0.1f;
    // With no steady rate, the burst at time 0 is the only source of particles.
    p->emissionRate = 0;
    p->bursts = {{0, count}};
    // The cap is twice one burst, 20 for a burst of 10, so particles of one burst don't use up the
    // room for another.
    p->maxParticles = count * 2;
    // Lifetimes spread from 60% to 100% of the given value, 0.21 to 0.35 for 0.35, so the
    // particles don't all vanish at once.
    p->minLifetime = lifetime * 0.6f;
    p->maxLifetime = lifetime;
    p->minSpeed = speedLow;
    p->maxSpeed = speedHigh;
    p->shape = ParticleShape::Sphere;
    p->shapeRadius = 0.2f;
    return p;
}

GameObject* Child(GameObject& parent, const char* name, Vec3 at = Vec3::Zero()) {
    GameObject* child = parent.world().CreateObject(name, parent.transform());
    child->transform()->SetLocalPosition(at);
    return child;
}

}  // namespace

void DressCoinCollect(GameObject& effect) {
    ParticleSystem* p = Burst(*Child(effect, "Sparkle"), 10, 0.35f, 2, 5);
    p->minSize = 0.12f;
    p->maxSize = 0.25f;
    p->startColor = Color::Hex(0xFFE066);
    p->startColor2 = Color::Hex(0xFFB020);
    p->endSizeFactor = 0.2f;
    p->gravity = {0, -4, 0};
}

void DressItemCollect(GameObject& effect) {
    ParticleSystem* p = Burst(*Child(effect, "Burst"), 22, 0.6f, 3, 8);
    p->minSize = 0.18f;
    p->maxSize = 0.4f;
    p->startColor = Color::Hex(0x7FE7FF);
    p->startColor2 = Color::Hex(0xFF8AF0);
    p->endSizeFactor = 0.3f;
    // The narrow speed range of 6 to 7 keeps these particles at nearly the same distance from the
    // centre, so they spread as a shell around the looser burst.
    ParticleSystem* ring = Burst(*Child(effect, "Ring"), 14, 0.4f, 6, 7);
    ring->minSize = ring->maxSize = 0.3f;
    ring->startColor = ring->startColor2 = Color(1, 1, 1, 0.9f);
    ring->endSizeFactor = 1.6f;
}

void DressCoinAppear(GameObject& effect) {
    ParticleSystem* p = Burst(*Child(effect, "Twinkle"), 6, 0.3f, 0.5f, 1.5f);
    p->minSize = 0.15f;
    p->maxSize = 0.3f;
    p->startColor = p->startColor2 = Color(1, 1, 0.85f, 0.9f);
    p->endSizeFactor = 1.8f;
}

void StartChildEffects(GameObject& effect) {
    // Only direct children are visited and those without a particle system are passed over, so a
    // pooled effect's systems must sit exactly one level down.
    for (Transform* child : effect.transform()->children())
        if (auto* p = child->gameObject()->GetComponent<ParticleSystem>()) p->Restart(true);
}

void DressRevival(GameObject& effect) {
    ParticleSystem* p = Burst(effect, 60, 0.9f, 4, 9);
    p->shapeRadius = 1.2f;
    p->minSize = 0.25f;
    p->maxSize = 0.55f;
    p->startColor = Color::Hex(0x9BE7FF);
    p->startColor2 = Color::White();
    p->endSizeFactor = 0.1f;
    p->gravity = {0, 3, 0};  // the light rises around the hero as it gets up
    // This moves the effect object itself, to 1.5 above its parent's origin, and replaces any
    // local position it had.
    effect.transform()->SetLocalPosition({0, 1.5f, 0});
}

void DressBoardHit(GameObject& effect) {
    ParticleSystem* p = Burst(effect, 36, 0.6f, 5, 11);
    p->minSize = 0.15f;
    p->maxSize = 0.35f;
    p->startColor = Color::Hex(0xFFB347);
    p->startColor2 = Color::Hex(0xFF5A1F);
    p->gravity = {0, -12, 0};
    p->endSizeFactor = 0.3f;
}

void DressSpeedLines(GameObject& effect) {
    // The game starts and stops the effect on the object itself; the lines are its grandchild, under a
    // pivot that turns with the screen's shape.
    auto* control = effect.AddComponent<ParticleSystem>();
    control->playOnAwake = false;
    // No rate and no bursts means this system emits nothing; it is only there to be started and
    // stopped.
    control->emissionRate = 0;
    control->maxParticles = 1;
    GameObject* pivot = Child(effect, "Pivot");
    pivot->AddComponent<RotateParticleSpeed>();
    GameObject* lines = Child(*pivot, "Lines");
    // The pivot's yaw is -135 on a portrait screen; the lines sit turned so they stream straight past the
    // camera there, and a little aslant on wide screens.
    lines->transform()->SetLocalEulerAngles({0, -45, 0});
    auto* p = lines->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = true;
    p->duration = 1;
    // At 70 a second and at most 0.35 seconds of life, about 25 lines are alive at once, well
    // under the cap of 80.
    p->emissionRate = 70;
    p->maxParticles = 80;
    p->shape = ParticleShape::Box;
    p->boxSize = {12, 9, 1};
    p->minSpeed = 45;
    p->maxSpeed = 70;
    p->minLifetime = 0.2f;
    p->maxLifetime = 0.35f;
    p->minSize = 0.05f;
    p->maxSize = 0.1f;
    p->startColor = p->startColor2 = Color(1, 1, 1, 0.7f);
    // Particles simulated in local space follow the lines object, so they turn with the pivot
    // while in flight.
    p->worldSpace = false;
}

void DressBoardSparks(GameObject& sparks) {
    ParticleSystem* p = Burst(sparks, 16, 0.35f, 3, 7);
    // Replaces the sphere that Burst chose, so the sparks leave in a cone instead of in all
    // directions.
    p->shape = ParticleShape::Cone;
    p->coneAngle = 50;
    p->minSize = 0.08f;
    p->maxSize = 0.18f;
    p->startColor = Color::Hex(0xFFF1A8);
    p->startColor2 = Color::Hex(0xFF9A2E);
    p->gravity = {0, -10, 0};
}

}  // namespace qr::art
