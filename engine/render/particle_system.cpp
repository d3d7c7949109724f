/*
 * Emits, ages and moves particles in one array per system. Awake seeds the generator and reserves
 * storage; Update hands the frame time to Simulate, which moves the living first and then emits
 * through EmitOverInterval and Emit. The flags playing_ and emitting_ are separate because a
 * system that has finished its cycle still plays until its last particle dies.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/render_system.h"

namespace qr {

const MeshHandle& ParticleSystem::QuadMesh() {
    static const MeshHandle mesh = MeshBuilder().AddQuad({1, 1}).Build();
    return mesh;
}

const MaterialHandle& ParticleSystem::DefaultMaterial() {
    static const MaterialHandle material = [] {
        auto m = Material::Create(Color::White(), Shading::Unlit);
        m->transparent = true;
        m->doubleSided = true;
        return m;
    }();
    return material;
}

template <class F>
void ParticleSystem::ForEachInTree(bool withChildren, F&& f) {
    f(*this);
    if (!withChildren) return;
    // Walk the child transforms directly: no list is built.
    struct Walker {
        static void Visit(Transform* t, F& f) {
            for (Transform* child : t->children()) {
                // A child without a particle system does not end the walk; its own children are
                // still visited.
                if (auto* ps = child->gameObject()->GetComponent<ParticleSystem>()) f(*ps);
                Visit(child, f);
            }
        }
    };
    Walker::Visit(transform(), f);
}

void ParticleSystem::Awake() {
    if (!seeded_) {
        random_.SetSeed(world().System<RenderSystem>().NextParticleSeed());
        seeded_ = true;
    }
    // The clamp keeps a negative setting from becoming a huge unsigned size. It bounds the
    // reservation only; Emit's limit is maxParticles itself.
    particles_.reserve(static_cast<std::size_t>(std::clamp(maxParticles, 0, 100000)));
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
    world().System<RenderSystem>().Add(this);
}

void ParticleSystem::OnDisable() {
    if (auto* render = world().FindSystem<RenderSystem>()) render->Remove(this);
}

void ParticleSystem::Update() {
    const Time& t = time();
    Simulate(unscaledTime ? t.unscaledDeltaTime() : t.deltaTime());
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) {
        // A system that has stopped emitting but still has live particles passes this test and
        // starts a new cycle.
        if (ps.playing_ && ps.emitting_) return;
        ps.playing_ = true;
        ps.emitting_ = true;
        ps.cycleTime_ = 0;
        ps.emitCarry_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachInTree(withChildren, [clear](ParticleSystem& ps) {
        ps.playing_ = false;
        ps.emitting_ = false;
        if (clear) ps.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) { ps.particles_.clear(); });
}

void ParticleSystem::Restart(bool withChildren) {
    ForEachInTree(withChildren, [](ParticleSystem& ps) {
        ps.particles_.clear();
        // Both flags must drop first, or Play would skip a system that is still emitting and leave
        // its cycle running.
        ps.playing_ = false;
        ps.emitting_ = false;
    });
    Play(withChildren);
}

void ParticleSystem::Emit(int count) {
    const Transform* t = transform();
    const int limit = std::max(0, maxParticles);
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < limit; ++i) {
        Particle p;
        Vec3 position, direction;
        switch (shape) {
            case ParticleShape::Sphere: {
                // A direction evenly over the sphere, a point along it inside the ball.
                float z = random_.Range(-1.0f, 1.0f), a = random_.Range(0.0f, 2 * kPi);
                // An even z gives an even spread over the sphere; r is the circle's radius at that
                // height, so z = 0.6 gives 0.8.
                float r = std::sqrt(std::max(0.0f, 1 - z * z));
                direction = {r * std::cos(a), r * std::sin(a), z};
                position = direction * (shapeRadius * random_.Value());
                break;
            }
            case ParticleShape::Cone: {
                // The square root spreads points evenly over the disc's area: a draw of 0.25 lands
                // at half the radius, which encloses a quarter of the area.
                float a = random_.Range(0.0f, 2 * kPi), spread = std::sqrt(random_.Value());
                Vec3 radial{std::cos(a), std::sin(a), 0};
                position = radial * (shapeRadius * spread);
                // The same spread sets the tilt, from straight ahead at the centre to the full
                // cone angle at the rim. The tangent grows without bound toward 90 degrees, hence
                // the limit of 89.
                float tilt = std::tan(std::clamp(coneAngle, 0.0f, 89.0f) * kDeg2Rad) * spread;
                direction = (Vec3::Forward() + radial * tilt).Normalized();
                break;
            }
            case ParticleShape::Box:
                position = {random_.Range(-0.5f, 0.5f) * boxSize.x, random_.Range(-0.5f, 0.5f) * boxSize.y,
                            random_.Range(-0.5f, 0.5f) * boxSize.z};
                direction = Vec3::Forward();
                break;
        }
        float speed = random_.Range(minSpeed, maxSpeed);
        if (worldSpace) {
            p.position = t->TransformPoint(position);
            p.velocity = t->TransformDirection(direction) * speed;
        } else {
            p.position = position;
            p.velocity = direction * speed;
        }
        p.lifetime = std::max(1e-3f, random_.Range(minLifetime, maxLifetime));
        p.size = random_.Range(minSize, maxSize);
        p.color = Color::Lerp(startColor, startColor2, random_.Value());
        particles_.push_back(p);
    }
}

void ParticleSystem::EmitOverInterval(float from, float to) {
    // The interval is half open, so a burst on the border of two steps fires once.
    for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    // Fractions carry over between steps: at 10 per second, steps of 0.0625 s give 0.625, then
    // 1.25, which emits one and keeps 0.25.
    emitCarry_ += std::max(0.0f, emissionRate) * (to - from);
    int whole = static_cast<int>(emitCarry_);
    if (whole > 0) {
        emitCarry_ -= static_cast<float>(whole);
        Emit(whole);
    }
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0) dt = 0;
    // Age and move the living first, so particles born in this step start at their birth place.
    Vec3 g = worldSpace ? gravity : transform()->InverseTransformDirection(gravity);
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap and the index stays, so the moved one is processed
            // next. Particle order is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (emitting_) {
        float length = std::max(duration, 1e-3f);
        float from = cycleTime_, to = cycleTime_ + dt;
        // A long step is cut at the cycle ends. With a looping 1 s cycle at 0.8 and dt = 1.5, it
        // emits over 0.8 to 1, 0 to 1, then 0 to 0.3.
        while (emitting_ && to >= length) {
            EmitOverInterval(from, length);
            if (loop) {
                to -= length;
                from = 0;
            } else {
                emitting_ = false;
                to = length;
            }
        }
        if (emitting_) EmitOverInterval(from, to);
        cycleTime_ = to;
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace qr
