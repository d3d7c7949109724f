/*
 * Keeps a list of the enabled drivers and ticks them in order once per frame, passing scaled or
 * unscaled time as each driver asks. A driver stores its own index in the list, so removal needs
 * no search. A removal during the pass leaves a null slot, which keeps the loop's indices valid
 * until the list is packed afterwards.
 */
#include "engine/anim/animation_system.h"

namespace qr {

void AnimationDriver::OnEnable() {
    world().System<AnimationSystem>().Add(this);
}

void AnimationDriver::OnDisable() {
    if (auto* system = world().FindSystem<AnimationSystem>()) system->Remove(this);
}

AnimationSystem::AnimationSystem(World& world) : world_(world) {
    drivers_.reserve(256);
}

void AnimationSystem::Add(AnimationDriver* driver) {
    if (driver->systemIndex_ >= 0) return;
    driver->systemIndex_ = static_cast<std::int32_t>(drivers_.size());
    drivers_.push_back(driver);
}

void AnimationSystem::Remove(AnimationDriver* driver) {
    std::int32_t index = driver->systemIndex_;
    if (index < 0) return;
    driver->systemIndex_ = -1;
    // Shrinking has to wait while iterating: the pass fixed its count beforehand and would read
    // beyond a shortened list.
    if (!iterating_ && static_cast<std::size_t>(index) + 1 == drivers_.size()) {
        drivers_.pop_back();
        return;
    }
    // Leave a hole so the pass (and the order of the rest) is undisturbed; closed after the pass.
    drivers_[index] = nullptr;
    ++holes_;
    if (!iterating_) Compact();
}

void AnimationSystem::Compact() {
    std::size_t out = 0;
    for (AnimationDriver* driver : drivers_) {
        if (!driver) continue;
        // For [A, null, C], C moves to slot 1 and its stored index must follow, or a later Remove
        // would clear the wrong slot.
        driver->systemIndex_ = static_cast<std::int32_t>(out);
        drivers_[out++] = driver;
    }
    drivers_.resize(out);
    holes_ = 0;
}

void AnimationSystem::AfterUpdate() {
    const Time& time = world_.time();
    const float scaled = time.deltaTime();
    const float unscaled = time.unscaledDeltaTime();
    iterating_ = true;
    // Drivers enabled during the pass (by an animation event) start moving next frame.
    const std::size_t count = drivers_.size();
    for (std::size_t i = 0; i < count; ++i)
        if (AnimationDriver* driver = drivers_[i])
            driver->Tick(driver->usesUnscaledTime() ? unscaled : scaled);
    iterating_ = false;
    if (holes_ > 0) Compact();
}

}  // namespace qr
