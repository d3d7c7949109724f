/*
 * Passes a component's requests on to its world, whose scheduler and routine runner hold the
 * pending work under the component's Id. Everything goes through gameObject_, which AddComponent
 * sets only after construction, so a component's constructor must not call these methods.
 */
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace qr {

Transform* Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const Time& Component::time() const {
    return gameObject_->world().time();
}
Random& Component::random() const {
    return gameObject_->world().random();
}

void Component::SetEnabled(bool value) {
    if (destroyed_ || enabled_ == value) return;
    // Set before the world is told, so isActiveAndEnabled already gives the new answer during that
    // call.
    enabled_ = value;
    world().SetComponentEnabled(this, value);
}

bool Component::isActiveAndEnabled() const {
    return !destroyed_ && enabled_ && gameObject_->activeInHierarchy();
}

void Component::ScheduleCall(const MethodKey& key, float delaySeconds, float repeatSeconds) {
    if (destroyed_) return;
    World& w = world();
    // The due time is absolute: a delay of 0.5 at time 12 gives 12.5.
    w.scheduler().Schedule(this, key, w.time().timeAsDouble() + delaySeconds, repeatSeconds);
}

void Component::CancelCall(const MethodKey* key) {
    // A null key comes from CancelInvoke() without arguments and names no single method.
    world().scheduler().Cancel(Id(), key);
}

bool Component::HasCall(const MethodKey* key) const {
    return world().scheduler().IsPending(Id(), key);
}

RoutineId Component::StartCoroutine(Routine routine) {
    return world().routines().Start(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) {
    world().routines().Stop(id);
}
void Component::StopAllCoroutines() {
    world().routines().StopAllOf(Id());
}

}  // namespace qr
