/*
 * Keeps a blob shadow on the ground below a character. Each Update casts a ray down, creates the
 * shadow at the first hit, then moves and fades that same object. Without ground in reach, or
 * during the bonus effect, it is hidden rather than destroyed.
 */
#include "game/runner/shadow_fixed.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/blob_shadow.h"
#include "game/state/modules.h"

namespace qr {

namespace {

bool Shown(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->activeInHierarchy();
}

}  // namespace

void ShadowFixed::RemoveShadow() {
    if (GameObject* shadow = shadowShow_.Get()) world().Destroy(shadow);
    // With the reference cleared, the next Update that finds ground creates a new shadow.
    shadowShow_ = nullptr;
}

void ShadowFixed::SetActiveShadow(bool value) {
    if (GameObject* shadow = shadowShow_.Get()) shadow->SetActive(value);
}

void ShadowFixed::Hide() {
    if (GameObject* shadow = shadowShow_.Get(); shadow && shadow->activeSelf()) shadow->SetActive(false);
}

void ShadowFixed::Update() {
    const bool onHighScore = Shown(Modules::scene.containHighScore);
    if (!Shown(Modules::scene.containMainGame) && !onHighScore) return;
    if (Modules::run.statusGame == StatusGame::bonusEffect) return Hide();
    PhysicsWorld* physics = world().FindSystem<PhysicsWorld>();
    if (!physics) return;
    const GameObject* point = pointRaycast.Get();
    // Starts slightly above the point, so a character standing exactly on a surface still has it
    // below the ray's start.
    const Vec3 from = (point ? point->transform()->position() : transform()->position()) + Vec3(0, 0.05f, 0);
    const auto hit = physics->Raycast(from, Vec3::Down(), rayLength, colliderAllow);
    if (!hit) return Hide();
    GameObject* shadow = shadowShow_.Get();
    if (!shadow) {
        const Ref<GameObject>& holder =
            onHighScore ? Modules::scene.containHighScore : Modules::scene.containMainGame;
        shadow = world().Instantiate(fakeShadow, hit->point, Quat::Identity(),
                                     holder ? holder->transform() : nullptr);
        // The reference stays empty after a failed creation, so the next Update tries again.
        if (!shadow) return;
        shadowShow_ = shadow;
    } else if (!shadow->activeSelf()) {
        // This also undoes SetActiveShadow(false) as soon as an Update finds ground.
        shadow->SetActive(true);
    }
    shadow->transform()->SetPosition({hit->point.x, hit->point.y + 0.1f, hit->point.z});
    if (auto* blob = shadow->GetComponent<BlobShadow>()) {
        // The disc lies on the surface; the higher the character, the smaller and fainter.
        blob->groundHeight = hit->point.y + 0.1f;
        const float above = std::max(0.0f, from.y - hit->point.y);
        // With fadeHeight 4 and the ray starting 2 above ground, fade is 0.5, giving opacity 0.225
        // and radius 0.6. A fadeHeight of zero or less turns fading off and avoids the division.
        const float fade = fadeHeight > 0 ? std::clamp(1.0f - above / fadeHeight, 0.0f, 1.0f) : 1.0f;
        blob->visible = fade > 0;
        blob->opacity = 0.45f * fade;
        blob->radius = 0.75f * (0.6f + 0.4f * fade);
    }
}

}  // namespace qr
