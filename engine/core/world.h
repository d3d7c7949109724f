// World: owns every object, the clocks, the random generator, delayed calls, routines, templates, scenes
// and the engine systems (physics, animation, rendering...). Step() runs one frame of the main loop:
//
//   begin frame (systems: input, web) → fixed steps while game time allows (FixedUpdate, systems' fixed
//   step: physics and its callbacks) → Update → delayed calls → routines → systems after update (animation)
//   → LateUpdate → systems end frame → delayed destroys → release destroyed memory → scene switch → render
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/routine.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"

namespace qr {

class World;

// An engine module that takes part in the frame. Systems run in the order they were added.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void EndFrame() {}
    // alpha: how far game time has gone past the last fixed step, in steps (0..1), for interpolation.
    virtual void Render(float /*alpha*/) {}
};

class World {
  public:
    using PrefabBuilder = std::function<void(GameObject& root)>;
    using SceneBuilder = std::function<void(World& world)>;

    explicit World(std::uint64_t seed = 1);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // The object reads as null through every Ref at once; its memory goes at the end of the frame.
    void Destroy(GameObject* object);
    // Destroys after a delay in game time.
    void Destroy(GameObject* object, float delaySeconds);
    void Destroy(Component* component);
    // The first active object with this name (or root/child/path).
    GameObject* Find(std::string_view nameOrPath) const;
    std::size_t ObjectCount() const { return objects_.size(); }
    // Every object ever created in this world (tests count it to prove nothing is made during play).
    std::uint64_t CreatedObjectCount() const { return createdCount_; }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

    // Templates: builders registered by name. Instantiate runs the builder, places the new root, then runs
    // Awake (and OnEnable) of every new component before it returns.
    void RegisterPrefab(std::string name, PrefabBuilder builder);
    bool HasPrefab(std::string_view name) const;
    // Keeps the placement the builder gave; parents under `parent` keeping local values.
    GameObject* Instantiate(std::string_view prefab, Transform* parent = nullptr);
    // Places the new root at a world position and rotation.
    GameObject* Instantiate(std::string_view prefab, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);

    // Scenes: builders registered by name. LoadScene switches at the end of the current frame, destroying
    // every root not kept with DontDestroyOnLoad; LoadSceneNow switches at once (start-up, tests).
    void RegisterScene(std::string name, SceneBuilder builder);
    void LoadScene(std::string_view name);
    bool LoadSceneNow(std::string_view name);
    const std::string& activeScene() const { return activeScene_; }
    void DontDestroyOnLoad(GameObject* object);

    // The loop.
    void Step(float frameSeconds);

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    RoutineRunner& routines() { return routines_; }

    // The system of type T, made on first use (T is constructed from World&).
    template <class T>
    T& System() {
        auto key = std::type_index(typeid(T));
        for (auto& [type, system] : systems_)
            if (type == key) return static_cast<T&>(*system);
        auto owned = std::make_unique<T>(*this);
        T& ref = *owned;
        systems_.emplace_back(key, std::move(owned));
        return ref;
    }
    template <class T>
    T* FindSystem() {
        auto key = std::type_index(typeid(T));
        for (auto& [type, system] : systems_)
            if (type == key) return static_cast<T*>(system.get());
        return nullptr;
    }

  private:
    friend class GameObject;
    friend class Component;

    enum Phase { kFixed = 0, kUpdate = 1, kLate = 2 };

    void ComponentAdded(Component* component);
    void SetComponentEnabled(Component* component, bool value);
    void RefreshActive(GameObject* object);
    void DeliverEnable(Component* component);
    void DeliverDisable(Component* component);
    void DestroyTree(GameObject* object);
    void DestroyComponentNow(Component* component);
    void AddToPhases(Component* component);
    void RemoveFromPhases(Component* component);
    void RunPhase(Phase phase);
    void FlushStarts();
    void RunDelayedDestroys();
    void ReleaseDestroyed();
    void FinishConstruction();
    void SwitchScene(const std::string& name);
    GameObject* InstantiateBuilt(std::string_view prefab, Transform* parent, const Vec3* position,
                                 const Quat* rotation);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> releaseObjects_;
    std::vector<Component*> releaseComponents_;
    std::vector<Component*> phases_[3];
    int phaseIterating_[3] = {0, 0, 0};
    bool phaseHasHoles_[3] = {false, false, false};
    std::vector<ObjectId> pendingStart_;
    struct DelayedDestroy {
        ObjectId object;
        double due = 0;
    };
    std::vector<DelayedDestroy> delayedDestroys_;

    std::map<std::string, PrefabBuilder, std::less<>> prefabs_;
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    int buildDepth_ = 0;
    std::vector<GameObject*> constructing_;

    Time time_;
    Random random_;
    Scheduler scheduler_;
    RoutineRunner routines_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    std::uint64_t createdCount_ = 0;
    bool shuttingDown_ = false;
};

}  // namespace qr
