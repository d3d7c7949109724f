// Component: behaviour attached to a game object. The world calls its hooks; a component overrides only
// the ones it needs, and only overridden per-frame hooks cost anything per frame.
#pragma once

#include <cstdint>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/slab_allocator.h"

namespace qr {

class GameObject;
class Transform;
class World;
class Time;
class Random;
class Collider;
struct Collision;

class Component : public Object {
  public:
    Component() = default;
    ~Component() override = default;

    // Components of one size share slabs, so a pass over many of them reads memory in order.
    static void* operator new(std::size_t size) { return SlabAllocator::Allocate(size); }
    static void operator delete(void* memory, std::size_t size) { SlabAllocator::Free(memory, size); }

    // Hooks, in the order the world calls them. See World for the exact rules.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // Families: a module that walks many components every frame (the canvas walks every widget) numbers
    // the kinds it must tell apart with bits, and each such type names the ones it belongs to in its own
    // kFamilies, its base's bits included (a derived type inherits its base's). AddComponent stores them
    // on the component, so the walk tests a bit and static_casts: a component with a family's bit is of
    // that family's type or derived from it. A type that takes families from two bases does not compile
    // until it names its own. The bits mean nothing to the core; each module documents its own
    // (engine/ui/ui_families.h).
    static constexpr std::uint32_t kFamilies = 0;
    std::uint32_t families() const { return families_; }
    World& world() const;
    const Time& time() const;
    Random& random() const;

    // A disabled component gets no per-frame hooks and its routines end; OnDisable/OnEnable mark the change.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;

    // Named delayed calls, keyed by member function so a misspelt name does not compile.
    // They run on game time (a time scale of 0 holds them) and end when the component is destroyed.
    template <class T>
    void Invoke(void (T::*method)(), float delaySeconds) {
        ScheduleCall(MethodKey::Of(method), delaySeconds, 0);
    }
    template <class T>
    void InvokeRepeating(void (T::*method)(), float delaySeconds, float repeatSeconds) {
        ScheduleCall(MethodKey::Of(method), delaySeconds, repeatSeconds);
    }
    template <class T>
    void CancelInvoke(void (T::*method)()) {
        MethodKey key = MethodKey::Of(method);
        CancelCall(&key);
    }
    void CancelInvoke() { CancelCall(nullptr); }
    template <class T>
    bool IsInvoking(void (T::*method)()) const {
        MethodKey key = MethodKey::Of(method);
        return HasCall(&key);
    }
    bool IsInvoking() const { return HasCall(nullptr); }

    // Multi-frame routines: start one from a member returning Routine. It runs to its first wait at once,
    // and ends when this component is disabled or destroyed.
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

  private:
    friend class World;
    friend class GameObject;
    void ScheduleCall(const MethodKey& key, float delaySeconds, float repeatSeconds);
    void CancelCall(const MethodKey* key);
    bool HasCall(const MethodKey* key) const;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    bool enabledCallbackDone_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    std::uint8_t hooks_ = 0;      // which per-frame hooks the concrete type overrides
    std::uint32_t families_ = 0;  // kFamilies of the concrete type
    std::int32_t phaseIndex_[3] = {-1, -1, -1};
};

// Which per-frame hooks a type overrides, found at compile time from the member function pointer types.
enum HookBits : std::uint8_t { kHookFixedUpdate = 1, kHookUpdate = 2, kHookLateUpdate = 4 };

template <class T>
constexpr std::uint8_t HooksOf() {
    std::uint8_t bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) bits |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) bits |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) bits |= kHookLateUpdate;
    return bits;
}

}  // namespace qr

// GameObject completes the templates declared above (GetComponent needs the object's component list).
#include "engine/core/game_object.h"
