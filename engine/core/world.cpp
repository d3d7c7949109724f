/*
 * Takes game objects from creation through activation, per-frame callbacks and destruction, and
 * switches scenes. RefreshActive pushes activity down the tree, calls Awake and hands components
 * to DeliverEnable; new ones wait in pendingStart_ until FlushStarts calls Start and puts them in
 * the phase lists that RunPhase walks. Callbacks can re-enter this code, so flags such as awoken_
 * are set before the call and state is tested again after it. Destruction has two stages:
 * callbacks and id release come first, memory goes later in ReleaseDestroyed. Step fixes the order
 * of all this within a frame.
 */
#include "engine/core/world.h"

#include <algorithm>

#include "engine/io/log.h"

namespace qr {

// routines_ is built from time_, so time_ must stay declared before it in the class.
World::World(std::uint64_t seed) : random_(seed), routines_(time_) {
    objects_.reserve(256);
    for (auto& phase : phases_)
        phase.reserve(256);
    pendingStart_.reserve(64);
}

World::~World() {
    shuttingDown_ = true;
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        // Roots are enough, since Destroy takes the whole subtree with it.
        if (!object->destroyed_ && !object->transform_.parent_) Destroy(object);
    }
    ReleaseDestroyed();
    // Objects go before systems, so OnDestroy callbacks and component destructors still find the
    // systems alive.
    objects_.clear();
    systems_.clear();
}

// ---- objects ----

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(this, std::move(name));
    GameObject* object = owned.get();
    // The slot is recorded before the push, when size() equals the index the object will get.
    // ReleaseDestroyed relies on it to find the object without a search.
    object->worldIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    ++createdCount_;
    // Inside a builder the object is held inactive, so components added to it get no Awake until
    // FinishConstruction clears the flag.
    if (buildDepth_ > 0) {
        object->constructing_ = true;
        constructing_.push_back(object);
    }
    if (parent) {
        object->transform_.parent_ = parent;
        parent->children_.push_back(&object->transform_);
    }
    RefreshActive(object);
    return object;
}

// Recomputes whether an object is active from its parent, its own switch and its construction and
// destruction flags, then delivers the change to its components first and its children after. If
// the result is unchanged it stops, because nothing below can have changed through this object.
void World::RefreshActive(GameObject* object) {
    Transform* parent = object->transform_.parent_;
    bool parentActive = !parent || parent->gameObject_->activeInHierarchy_;
    bool now = parentActive && object->activeSelf_ && !object->constructing_ && !object->destroyed_;
    if (now == object->activeInHierarchy_) return;
    // Stored before any callback, so that nested calls and children see the new state.
    object->activeInHierarchy_ = now;
    // Callbacks may add components or children, or change activity again; re-check as we go.
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        // A callback flipped the activity, and that nested call has already dealt with the
        // components and children. Going on would deliver stale events.
        if (object->activeInHierarchy_ != now) return;
        Component* c = object->components_[i].get();
        if (c->destroyed_) continue;
        if (now) {
            if (!c->awoken_) {
                c->awoken_ = true;
                c->Awake();
            }
            // Awake may have disabled or destroyed the component or hidden the object, so all
            // three are tested again.
            if (c->enabled_ && object->activeInHierarchy_ && !c->destroyed_) DeliverEnable(c);
        } else {
            DeliverDisable(c);
        }
    }
    for (std::size_t i = 0; i < object->transform_.children_.size(); ++i) {
        if (object->activeInHierarchy_ != now) return;
        RefreshActive(object->transform_.children_[i]->gameObject_);
    }
}

void World::ComponentAdded(Component* component) {
    GameObject* object = component->gameObject_;
    if (!object->activeInHierarchy_) return;  // Awake waits for the first activation (or the template's end)
    component->awoken_ = true;
    component->Awake();
    if (component->enabled_ && object->activeInHierarchy_ && !component->destroyed_) DeliverEnable(component);
}

// Expects enabled_ to hold the new value already, as the enabling path tests it after Awake. On an
// inactive object nothing is delivered; RefreshActive reads enabled_ when the object becomes
// active.
void World::SetComponentEnabled(Component* component, bool value) {
    if (!component->gameObject_->activeInHierarchy_) return;
    if (value) {
        if (!component->awoken_) {
            component->awoken_ = true;
            component->Awake();
        }
        if (component->enabled_) DeliverEnable(component);
    } else {
        DeliverDisable(component);
    }
}

void World::DeliverEnable(Component* c) {
    if (c->enabledCallbackDone_ || c->destroyed_) return;
    // Set before OnEnable so that a disable from inside it is seen by DeliverDisable and gets its
    // matching OnDisable.
    c->enabledCallbackDone_ = true;
    c->OnEnable();
    if (!c->enabledCallbackDone_ || c->destroyed_) return;  // OnEnable turned it off again
    // A component that has started rejoins the phases directly; a new one must pass through the
    // Start queue first.
    if (c->started_) {
        AddToPhases(c);
    } else if (!c->pendingStart_) {
        // The flag keeps a single queue entry when a component is enabled, disabled and enabled
        // again before the next flush.
        c->pendingStart_ = true;
        pendingStart_.push_back(c->Id());
    }
}

// Does nothing unless OnEnable was delivered, which keeps the two callbacks paired. A component
// still waiting for Start stays in the queue, and FlushStarts skips it there.
void World::DeliverDisable(Component* c) {
    if (!c->enabledCallbackDone_) return;
    c->enabledCallbackDone_ = false;
    RemoveFromPhases(c);
    routines_.StopAllOf(c->Id());
    c->OnDisable();
}

void World::AddToPhases(Component* c) {
    // The order must match the Phase enum, because p indexes both this table and phases_.
    static constexpr std::uint8_t kBits[3] = {kHookFixedUpdate, kHookUpdate, kHookLateUpdate};
    for (int p = 0; p < 3; ++p) {
        // A phaseIndex_ of 0 or more means the component is already listed, so adding twice is
        // harmless.
        if (!(c->hooks_ & kBits[p]) || c->phaseIndex_[p] >= 0) continue;
        c->phaseIndex_[p] = static_cast<std::int32_t>(phases_[p].size());
        phases_[p].push_back(c);
    }
}

void World::RemoveFromPhases(Component* c) {
    for (int p = 0; p < 3; ++p) {
        std::int32_t index = c->phaseIndex_[p];
        if (index < 0) continue;
        c->phaseIndex_[p] = -1;
        // Only the last entry of a list that is not being walked can be popped; removing any other
        // would shift entries and make their stored phaseIndex_ wrong.
        if (phaseIterating_[p] == 0 && static_cast<std::size_t>(index) + 1 == phases_[p].size()) {
            phases_[p].pop_back();
        } else {
            // Leave a hole; it is closed after the pass, keeping the order of the rest.
            phases_[p][index] = nullptr;
            phaseHasHoles_[p] = true;
        }
    }
}

void World::RunPhase(Phase phase) {
    auto& list = phases_[phase];
    ++phaseIterating_[phase];
    // Components that join during the pass wait for the next one. One loop per hook keeps the call direct.
    const std::size_t count = list.size();
    // Entries are read through list[i] each time, since a callback may append and move the
    // storage, or blank an entry that has not been reached yet.
    auto each = [&](auto hook) {
        for (std::size_t i = 0; i < count; ++i)
            if (Component* c = list[i]) hook(c);
    };
    switch (phase) {
        case kFixed:
            each([](Component* c) { c->FixedUpdate(); });
            break;
        case kUpdate:
            each([](Component* c) { c->Update(); });
            break;
        case kLate:
            each([](Component* c) { c->LateUpdate(); });
            break;
    }
    --phaseIterating_[phase];
    // Only the outermost pass closes holes, as a nested one would move entries under the outer
    // loop. For example, [A, null, B] becomes [A, B] and the phaseIndex_ of B goes from 2 to 1.
    if (phaseIterating_[phase] == 0 && phaseHasHoles_[phase]) {
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            c->phaseIndex_[phase] = static_cast<std::int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
        phaseHasHoles_[phase] = false;
    }
}

void World::FlushStarts() {
    // Start may enable other components, which queue behind; run until the queue is empty.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        // The queue holds ids rather than pointers, so a component destroyed while waiting
        // resolves to null and is skipped.
        auto* c = static_cast<Component*>(ObjectRegistry::Resolve(pendingStart_[i]));
        if (!c) continue;
        c->pendingStart_ = false;
        if (c->started_ || !c->enabledCallbackDone_) continue;  // disabled meanwhile: queued again on enable
        c->started_ = true;
        c->Start();
        // Joining the phases only after Start means no update hook runs before it. Start may also
        // have disabled or destroyed the component, hence the test.
        if (c->enabledCallbackDone_ && !c->destroyed_) AddToPhases(c);
    }
    pendingStart_.clear();
}

void World::Destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    DestroyTree(object);
    // Only the top of the subtree is detached; descendants keep their links, so DestroyTree can
    // walk children_ by index.
    object->transform_.DetachFromParent();
}

void World::Destroy(GameObject* object, float delaySeconds) {
    if (!object || object->destroyed_) return;
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    // The due time is on the game clock, so a time scale of 0.5 doubles the real wait. Storing the
    // id lets the object be destroyed earlier by other means.
    delayedDestroys_.push_back({object->Id(), time_.timeAsDouble() + delaySeconds});
}

void World::DestroyTree(GameObject* object) {
    // Hide first so OnDisable runs for the whole subtree, then OnDestroy.
    if (object->activeInHierarchy_) {
        object->activeSelf_ = false;
        RefreshActive(object);
    }
    // Set before going down the tree, so a callback that destroys this object again returns early
    // and RefreshActive cannot reactivate it.
    object->destroyed_ = true;
    for (std::size_t i = 0; i < object->transform_.children_.size(); ++i)
        DestroyTree(object->transform_.children_[i]->gameObject_);
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
        Component* c = object->components_[i].get();
        if (!c->destroyed_) DestroyComponentNow(c);
    }
    // The id goes after the component callbacks, so the object can still be resolved during
    // OnDestroy. The memory stays until ReleaseDestroyed, which keeps raw pointers held by running
    // loops usable.
    object->ReleaseId();
    releaseObjects_.push_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->destroyed_) return;
    DestroyComponentNow(component);
    releaseComponents_.push_back(component);
}

void World::DestroyComponentNow(Component* c) {
    DeliverDisable(c);
    c->destroyed_ = true;
    // Repeated because DeliverDisable returns early if enable was never delivered, and OnDisable
    // itself may have started new work.
    RemoveFromPhases(c);
    routines_.StopAllOf(c->Id());
    scheduler_.Cancel(c->Id(), nullptr);
    // OnDestroy is the counterpart of Awake, so a component that never woke does not get it.
    if (c->awoken_) c->OnDestroy();
    c->ReleaseId();
}

void World::RunDelayedDestroys() {
    if (delayedDestroys_.empty()) return;
    const double now = time_.timeAsDouble();
    for (std::size_t i = 0; i < delayedDestroys_.size();) {
        if (delayedDestroys_[i].due <= now + kTimeEpsilon) {
            ObjectId id = delayedDestroys_[i].object;
            // The last entry fills the gap and i stays put, so the moved entry is checked next.
            // The id was copied out first, and the entry is gone before Destroy runs callbacks
            // that may append more.
            delayedDestroys_[i] = delayedDestroys_.back();
            delayedDestroys_.pop_back();
            if (auto* object = static_cast<GameObject*>(ObjectRegistry::Resolve(id))) Destroy(object);
        } else {
            ++i;
        }
    }
}

void World::ReleaseDestroyed() {
    for (Component* c : releaseComponents_) {
        GameObject* owner = c->gameObject_;
        // Erasing here as well would be wasted work, since the object frees its whole component
        // list.
        if (owner->destroyed_) continue;  // goes with its object below
        auto& list = owner->components_;
        list.erase(std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
    }
    releaseComponents_.clear();
    for (GameObject* object : releaseObjects_) {
        std::size_t index = object->worldIndex_;
        // Fills the freed slot with the last object: with 5 objects, releasing index 1 moves the
        // one at 4 there and updates its worldIndex_. This holds even if the moved object is
        // itself due for release, but objects_ does not keep creation order.
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->worldIndex_ = index;
        }
        objects_.pop_back();  // frees the object and its components
    }
    releaseObjects_.clear();
}

GameObject* World::Find(std::string_view nameOrPath) const {
    // For "Level/Enemies/Boss" the first part is "Level" and the rest goes to Transform::Find.
    // Without a slash the whole text is the name, and an object at any depth can match.
    std::size_t slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& owned : objects_) {
        const GameObject* object = owned.get();
        if (!object->activeInHierarchy_ || object->name_ != first) continue;
        if (slash == std::string_view::npos) return const_cast<GameObject*>(object);
        if (object->transform_.parent_) continue;  // a path starts at a root
        Transform* found = object->transform_.Find(nameOrPath.substr(slash + 1));
        if (found && found->gameObject_->activeInHierarchy_) return found->gameObject_;
    }
    return nullptr;
}

// ---- templates and scenes ----

void World::RegisterPrefab(std::string name, PrefabBuilder builder) {
    prefabs_[std::move(name)] = std::move(builder);
}

bool World::HasPrefab(std::string_view name) const {
    return prefabs_.find(name) != prefabs_.end();
}

GameObject* World::Instantiate(std::string_view prefab, Transform* parent) {
    return InstantiateBuilt(prefab, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(std::string_view prefab, Vec3 position, Quat rotation, Transform* parent) {
    return InstantiateBuilt(prefab, parent, &position, &rotation);
}

GameObject* World::InstantiateBuilt(std::string_view prefab, Transform* parent, const Vec3* position,
                                    const Quat* rotation) {
    auto it = prefabs_.find(prefab);
    if (it == prefabs_.end()) {
        Log::Error("no template named \"", prefab, "\"");
        return nullptr;
    }
    // A builder may instantiate other templates; only the outermost call finishes construction, so
    // a nested call returns its root before Awake has run.
    ++buildDepth_;
    GameObject* root = CreateObject(std::string(prefab));
    it->second(*root);
    // Parent and placement are applied before FinishConstruction, so Awake sees the final
    // transform.
    if (parent) root->transform_.SetParent(parent, false);
    if (position) root->transform_.SetPositionAndRotation(*position, *rotation);
    --buildDepth_;
    if (buildDepth_ == 0) FinishConstruction();
    // Awake or OnEnable may have destroyed the new root.
    return root->destroyed_ ? nullptr : root;
}

void World::FinishConstruction() {
    // Roots of what was built: objects whose parent is not itself under construction.
    std::vector<GameObject*> built;
    // Taken out first, because callbacks below may build more objects and need an empty list of
    // their own.
    built.swap(constructing_);
    std::vector<GameObject*> roots;
    for (GameObject* object : built) {
        Transform* parent = object->transform_.parent_;
        // Must run while the flags are still set. If A has child B and both are new, only A is a
        // root, and RefreshActive reaches B through it.
        if (!parent || !parent->gameObject_->constructing_) roots.push_back(object);
    }
    // Every flag is cleared before any activation; a child still marked would be left inactive
    // when its root is refreshed.
    for (GameObject* object : built)
        object->constructing_ = false;
    for (GameObject* root : roots)
        if (!root->destroyed_) RefreshActive(root);
}

void World::RegisterScene(std::string name, SceneBuilder builder) {
    scenes_[std::move(name)] = std::move(builder);
}

void World::LoadScene(std::string_view name) {
    // Only the latest request in a frame counts, and an unknown name is reported when the switch
    // is tried.
    pendingScene_ = std::string(name);
}

bool World::LoadSceneNow(std::string_view name) {
    if (scenes_.find(name) == scenes_.end()) {
        Log::Error("no scene named \"", name, "\"");
        return false;
    }
    SwitchScene(std::string(name));
    return true;
}

void World::SwitchScene(const std::string& name) {
    auto it = scenes_.find(name);
    if (it == scenes_.end()) {
        Log::Error("no scene named \"", name, "\"");
        return;
    }
    // Destroyed objects keep their slots until ReleaseDestroyed, so indices hold, and roots
    // created by destroy callbacks are reached too.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        GameObject* object = objects_[i].get();
        if (!object->destroyed_ && !object->transform_.parent_ && !object->keepOnSceneLoad_) Destroy(object);
    }
    ReleaseDestroyed();
    activeScene_ = name;
    // The scene is built like a template: its objects wake together once the builder has returned.
    ++buildDepth_;
    it->second(*this);
    --buildDepth_;
    if (buildDepth_ == 0) FinishConstruction();
}

void World::DontDestroyOnLoad(GameObject* object) {
    // The mark goes on the root because SwitchScene tests only roots, so the whole tree is kept.
    if (object) object->transform_.root()->gameObject_->keepOnSceneLoad_ = true;
}

// ---- the loop ----

void World::Step(float frameSeconds) {
    if (!(frameSeconds >= 0)) frameSeconds = 0;  // negative or NaN frame times count as no time
    ++time_.frameCount_;
    const float clamped = std::min(frameSeconds, time_.maximumDeltaTime_);
    const float scaled = clamped * time_.timeScale_;
    // Unscaled time takes the raw frame length, while game time is clamped and then scaled.
    time_.unscaledDeltaTime_ = frameSeconds;
    time_.unscaledTime_ += frameSeconds;
    time_.deltaTime_ = scaled;
    time_.time_ += scaled;
    // Moves a fifth of the way to the new value: from 0.010 with a 0.020 frame it becomes 0.012.
    time_.smoothDeltaTime_ =
        time_.frameCount_ == 1 ? scaled : time_.smoothDeltaTime_ + (scaled - time_.smoothDeltaTime_) * 0.2f;

    // Systems by index: a callback inside one system may make another on first use (World::System).
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->BeginFrame();
    FlushStarts();

    const double fixed = time_.fixedDeltaTime_;
    // With a step of 0.02 and game time at 0.05 from zero, this runs twice and leaves fixedTime_
    // at 0.04. The epsilon stops rounding from delaying a step that is due.
    while (time_.fixedTime_ + fixed <= time_.time_ + kTimeEpsilon) {
        time_.fixedTime_ += fixed;
        ++time_.fixedStepCount_;
        time_.inFixedStep_ = true;
        RunPhase(kFixed);
        for (std::size_t i = 0; i < systems_.size(); ++i)
            systems_[i].second->FixedStep(time_.fixedDeltaTime_);
        time_.inFixedStep_ = false;
        FlushStarts();
    }

    RunPhase(kUpdate);
    scheduler_.RunDue(time_.time_);
    routines_.ResumeDue();
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->AfterUpdate();
    // Components enabled during Update start here, so they can get LateUpdate this frame and their
    // first Update in the next.
    FlushStarts();
    RunPhase(kLate);
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->EndFrame();

    RunDelayedDestroys();
    // No phase is being walked at this point, so objects can be freed.
    ReleaseDestroyed();
    if (!pendingScene_.empty()) {
        std::string scene;
        // Cleared before the switch, so a LoadScene call made by the new scene's builder is kept
        // for the next frame.
        scene.swap(pendingScene_);
        SwitchScene(scene);
    }
    // Continuing the example above, (0.05 - 0.04) / 0.02 gives 0.5. The clamp covers a fixed clock
    // slightly ahead of game time because of the epsilon.
    float alpha = static_cast<float>((time_.time_ - time_.fixedTime_) / fixed);
    for (std::size_t i = 0; i < systems_.size(); ++i)
        systems_[i].second->Render(std::clamp(alpha, 0.0f, 1.0f));
}

}  // namespace qr
