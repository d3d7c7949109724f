// A small scene kit for the physics tests: a hero with a body and a child collider (as the runner builds
// it), boxes that can ride on a moving track root, and a component that logs every contact it hears of.
#pragma once

#include <string>
#include <vector>

#include "engine/app/headless_driver.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"

namespace qr::testing {

struct ContactLog : Component {
    struct Entry {
        std::string kind;  // "enter", "exit", "trigger"
        ObjectId other;
        std::string otherName;
        Collision collision;
    };
    std::vector<Entry> entries;
    std::function<void(const Entry&)> onEntry;  // lets a test act inside the callback

    void Add(std::string kind, ObjectId other, std::string name, const Collision& c) {
        entries.push_back({std::move(kind), other, std::move(name), c});
        if (onEntry) onEntry(entries.back());
    }
    void OnCollisionEnter(const Collision& c) override {
        Add("enter", c.otherId, c.gameObject ? c.gameObject->name() : "", c);
    }
    void OnCollisionExit(const Collision& c) override {
        Add("exit", c.otherId, c.gameObject ? c.gameObject->name() : "", c);
    }
    void OnTriggerEnter(Collider& other) override {
        Add("trigger", other.gameObject()->Id(), other.gameObject()->name(), Collision{});
    }
    int Count(const std::string& kind, const std::string& name) const {
        int n = 0;
        for (const auto& e : entries)
            n += e.kind == kind && e.otherName == name;
        return n;
    }
    const Entry* First(const std::string& kind, const std::string& name) const {
        for (const auto& e : entries)
            if (e.kind == kind && e.otherName == name) return &e;
        return nullptr;
    }
};

// Moves its object along -z by `speed` per second in LateUpdate, as the track streamer moves segments.
struct TrackMover : Component {
    float speed = 0;
    void LateUpdate() override {
        Vec3 p = transform()->localPosition();
        p.z -= speed * time().deltaTime();
        transform()->SetLocalPosition(p);
    }
};

struct PhysicsScene {
    static constexpr float kFrame = 0.02f;  // one fixed step per frame keeps the arithmetic plain

    World world;
    HeadlessDriver driver{world};
    PhysicsWorld& physics = world.System<PhysicsWorld>();
    GameObject* track = world.CreateObject("track");
    TrackMover* trackMover = track->AddComponent<TrackMover>();

    GameObject* hero = nullptr;
    Rigidbody* body = nullptr;
    GameObject* heroColliderObject = nullptr;
    BoxCollider* heroCollider = nullptr;
    ContactLog* heroLog = nullptr;

    // The hero: a body on the root, a 1 × 2 × 1 box on a child whose centre is 1 above the feet.
    void MakeHero(Vec3 feet, bool gravity = true) {
        hero = world.CreateObject("hero");
        hero->transform()->SetPosition(feet);
        body = hero->AddComponent<Rigidbody>();
        body->useGravity = gravity;
        heroLog = hero->AddComponent<ContactLog>();
        heroColliderObject = world.CreateObject("heroCollider", hero->transform());
        heroColliderObject->transform()->SetLocalPosition({0, 1, 0});
        heroColliderObject->transform()->SetLocalScale({1, 2, 1});
        heroCollider = heroColliderObject->AddComponent<BoxCollider>();
    }

    // A box given by its world centre and size, under the track root unless told otherwise.
    BoxCollider* MakeBox(const std::string& name, Vec3 center, Vec3 size, bool onTrack = true,
                         bool trigger = false) {
        GameObject* box = world.CreateObject(name, onTrack ? track->transform() : nullptr);
        box->transform()->SetPosition(center);
        box->transform()->SetLocalScale(size);
        auto* collider = box->AddComponent<BoxCollider>();
        collider->isTrigger = trigger;
        return collider;
    }

    void Frames(int n) { driver.RunFrames(static_cast<std::uint64_t>(n), kFrame); }

    // A contact point in the hero collider's local frame: its x/y/z tell the side that was touched.
    Vec3 HeroLocal(const Collision& c) const {
        return heroColliderObject->transform()->InverseTransformPoint(c.GetContact(c.contactCount - 1).point);
    }
};

}  // namespace qr::testing
