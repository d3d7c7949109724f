// ParticleSystem: simple coloured billboards (or a mesh) emitted from a small shape with a speed, gravity,
// lifetime, and size and colour over their life: speed lines, sparkles, bursts. Deterministic: each system
// draws from its own generator seeded from the world's seed, so effects never shift the game's random
// sequence and the same run shows the same particles.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace qr {

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

enum class ParticleShape {
    Sphere,  // from a ball of `shapeRadius`, outward
    Cone,    // from a disc of `shapeRadius`, within `coneAngle` of the object's +z
    Box,     // from a box of `boxSize`, along the object's +z
};

class ParticleSystem : public Component {
  public:
    struct Particle {
        Vec3 position;  // world space, or local when !worldSpace
        Vec3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;
        Color color;
    };

    // Emission.
    float duration = 1.0f;  // length of a cycle, seconds
    bool loop = true;
    bool playOnAwake = true;
    float emissionRate = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;  // storage is reserved up front; emission beyond it is dropped
    // Each new particle.
    float minLifetime = 1.0f, maxLifetime = 1.0f;
    float minSpeed = 1.0f, maxSpeed = 2.0f;
    float minSize = 0.2f, maxSize = 0.3f;
    Color startColor = Color::White();
    Color startColor2 = Color::White();  // each particle picks a colour between the two
    ParticleShape shape = ParticleShape::Cone;
    float shapeRadius = 0.1f;
    float coneAngle = 25.0f;
    Vec3 boxSize = Vec3::One();
    // Over life.
    Vec3 gravity = Vec3::Zero();         // world units / s²
    float endSizeFactor = 1.0f;          // size at death relative to birth
    Color endColor = Color(1, 1, 1, 0);  // colour at death (multiplies the start colour); alpha fades out
    bool worldSpace = true;     // emitted particles stay in the world; otherwise they move with the object
    bool unscaledTime = false;  // keep moving while the game is paused
    // Look: null gives the shared camera-facing quad and a shared unlit transparent material.
    MeshHandle mesh;
    MaterialHandle material;

    // Starts emitting (a playing system goes on; a stopped one starts a new cycle, keeping live particles).
    void Play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless `clear` is set.
    void Stop(bool withChildren = true, bool clear = false);
    // Removes every live particle.
    void Clear(bool withChildren = true);
    // Clear and Play from the start of a cycle.
    void Restart(bool withChildren = true);

    // Playing: emitting, or a finished cycle's particles still alive. False after Stop.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float playbackTime() const { return cycleTime_; }  // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation; Update calls this with the frame time. Tests call it directly.
    void Simulate(float dt);

    static const MeshHandle& QuadMesh();
    static const MaterialHandle& DefaultMaterial();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    friend class RenderSystem;
    void Emit(int count);
    void EmitOverInterval(float from, float to);
    template <class F>
    void ForEachInTree(bool withChildren, F&& f);

    std::vector<Particle> particles_;
    Random random_;
    float cycleTime_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool seeded_ = false;
    int registryIndex_ = -1;
};

}  // namespace qr
