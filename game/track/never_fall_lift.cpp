/*
 * Each physics step during play compares the hero's feet with this part's collider box and, if
 * they are slightly too low, moves them up to the height SurfaceAt gives.
 */
#include "game/track/never_fall_lift.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/state/modules.h"

namespace qr {

namespace {

// The hero's body is one unit deep around its position.
constexpr float kHalfDepth = 0.5f;

}  // namespace

float NeverFallLift::SurfaceAt(float frontZ) const {
    const auto* box = GetComponent<BoxCollider>();
    if (!box) return transform()->position().y;
    const Bounds b = box->bounds();
    if (!slope) return b.max.y;
    // The floor on the length avoids dividing by zero. A ramp from height 0 to 5 over 10 units
    // gives 2 when the front is 4 units in.
    const float length = std::max(1e-3f, b.max.z - b.min.z);
    const float t = std::clamp((frontZ - b.min.z) / length, 0.0f, 1.0f);
    return b.min.y + t * (b.max.y - b.min.y);
}

void NeverFallLift::FixedUpdate() {
    if (Modules::run.statusGame != StatusGame::play) return;
    GameObject* hero = Modules::scene.mainCharacter.Get();
    const auto* box = GetComponent<BoxCollider>();
    if (!hero || !box) return;
    auto* body = hero->GetComponent<Rigidbody>();
    if (!body || body->isKinematic) return;  // flights pass over everything
    const Bounds b = box->bounds();
    Vec3 feet = hero->transform()->position();
    if (feet.x < b.min.x || feet.x > b.max.x) return;
    if (feet.z + kHalfDepth < b.min.z || feet.z - kHalfDepth > b.max.z) return;
    const float surface = SurfaceAt(feet.z + kHalfDepth);
    // With maxStep 1.5 and a surface at 5, feet at 3.6 are lifted and feet at 3.4 are not.
    if (feet.y >= surface || feet.y < surface - maxStep) return;
    feet.y = surface;
    hero->transform()->SetPosition(feet);
    Vec3 v = body->velocity();
    // Clearing just the downward speed stops the fall from carrying on, while a jump's upward
    // speed is kept.
    if (v.y < 0) {
        v.y = 0;
        body->SetVelocity(v);
    }
}

}  // namespace qr
