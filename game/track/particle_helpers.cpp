/*
 * Drives effect objects from their engine callbacks: the speed lines are re-aimed on every Update
 * from the screen size, a new effect picks its sound and schedules its own removal, and a
 * placeholder hides once its image has a sprite.
 */
#include "game/track/particle_helpers.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/particle_system.h"
#include "engine/ui/image.h"
#include "game/platform/pointer_input.h"
#include "game/state/modules.h"

namespace qr {

float RotateParticleSpeed::YawFor(int width, int height) {
    // Integer division on purpose: portrait screens all get -135, landscape ones -110 once clamped.
    const int ratio = height > 0 ? width / height : 0;
    // A 1920x1080 screen has ratio 1 and gets -110; 2400x1080 has ratio 2, and its -85 is clamped
    // to -110. A zero height counts as ratio 0, so -135.
    const float yaw = -120.0f - 15.0f + 15.0f * static_cast<float>(ratio) * 1.6666666f;
    return std::clamp(yaw, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    const auto& pointer = world().System<PointerInput>();
    const Vec3 euler = transform()->localEulerAngles();
    transform()->SetLocalEulerAngles(
        {euler.x, YawFor(pointer.screenWidth(), pointer.screenHeight()), euler.z});
}

float DestroyParticle::EffectDuration() const {
    std::vector<ParticleSystem*> systems;
    gameObject()->GetComponentsInChildren(systems, true);
    float longest = 0;
    // A particle born as emission ends still lives out its lifetime, so both times are added;
    // without any systems the result is 0.
    for (const ParticleSystem* p : systems)
        longest = std::max(longest, p->duration + p->maxLifetime);
    return longest;
}

void DestroyParticle::Start() {
    AudioClipHandle clip = sound;
    if (!listSound.empty())
        clip = listSound[static_cast<std::size_t>(random().Range(0, static_cast<int>(listSound.size())))];
    if (clip) Modules::PlayAudioClipFree(clip, clip->name() == "EatCoin");
    // With timeMore 0.5 and a longest effect of 3 s, RemoveMe runs after 3.5 s.
    if (timeMore >= 0) Invoke(&DestroyParticle::RemoveMe, timeMore + EffectDuration());
}

void DestroyParticle::RemoveMe() {
    world().Destroy(gameObject());
}

void AutoDisableMe::FixedUpdate() {
    const ui::Image* image = imageCheck.Get();
    if (image && !image->sprite.empty() && gameObject()->activeSelf()) gameObject()->SetActive(false);
}

}  // namespace qr
