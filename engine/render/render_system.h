// RenderSystem: draws the world once a frame. For every camera (render-texture cameras first, then by
// depth) it gathers the visible renderers, particles and blob shadows, culls them against the bent view,
// groups them by (mesh, material) into instanced batches, draws the opaque batches nearest first, then the
// sky where nothing opaque stands, then the transparent batches back to front, and counts draw calls and
// triangles. world.System<RenderSystem>() reaches it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/world.h"
#include "engine/io/image.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_settings.h"

namespace qr {

class Camera;
class MeshRenderer;
class ParticleSystem;
class BlobShadow;

struct RenderStats {
    std::uint32_t drawCalls = 0;  // every draw the GPU is asked for (sky and batches)
    std::uint32_t batches = 0;    // instanced mesh batches
    std::uint32_t instances = 0;  // mesh copies drawn
    std::uint32_t triangles = 0;
    std::uint32_t cameras = 0;
    std::uint32_t culled = 0;  // renderers left out by the view volume
};

// A rectangle in pixels from the bottom left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class RenderSystem;

// Something drawn over the screen after every camera (the UI canvas). It builds its own pass and batches
// and hands them to RenderSystem::DrawOverlayPass. It must outlive its registration.
class RenderOverlay {
  public:
    virtual ~RenderOverlay() = default;
    virtual void DrawOverlay(RenderSystem& render) = 0;
};

class RenderSystem : public WorldSystem {
  public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    // The backend draws; the null backend is attached until a window gives a real one.
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& backend() { return *backend_; }

    RenderSettings& settings() { return settings_; }
    const RenderSettings& settings() const { return settings_; }

    // The drawable size of the screen in pixels (the window driver sets it; the reference size until then).
    void SetSurfaceSize(int width, int height);
    int surfaceWidth() const { return surfaceWidth_; }
    int surfaceHeight() const { return surfaceHeight_; }
    // Where the portrait layout sits on the screen: the reference aspect, as large as fits, centred.
    PixelRect ContentRect() const;

    // Rendering can be switched off for headless runs that want no drawing cost at all.
    bool enabled = true;
    // With the null renderer nothing is drawn, so by default the cameras gather nothing either: no
    // culling, sorting or batching that only pixels would show (the overlays, the UI, still lay out).
    // Tests and benchmarks that count what a frame would draw turn this on.
    bool countWithoutGpu = false;

    // The counts of the last frame drawn.
    const RenderStats& stats() const { return stats_; }
    std::uint64_t framesRendered() const { return framesRendered_; }

    void Render(float alpha) override;
    // Draws a frame now (what Render does each step).
    void RenderFrame();

    // RGBA8, top row first. The screen reads the whole surface of the frame drawn last (call it before the
    // buffers are swapped); a render texture reads what its camera drew last.
    bool ReadPixels(Image& out);
    bool ReadPixels(const RenderTexture& texture, Image& out);

    // Registration, called by the components as they are enabled and disabled.
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(BlobShadow* s);
    void Remove(BlobShadow* s);
    void Add(RenderOverlay* o);
    void Remove(RenderOverlay* o);
    // Draws an overlay's batches in order with its pass (the instances are uploaded once); counted in the
    // stats like the cameras' batches.
    void DrawOverlayPass(const RenderPass& pass, std::span<const InstanceData> instances,
                         std::span<const InstancedBatch> batches);
    // A distinct seed per particle system, from the world's seed, without drawing from the world's random.
    std::uint64_t NextParticleSeed();

  private:
    struct DrawItem {
        std::uint64_t key;  // opaque: material then mesh; transparent: queue then distance
        const Mesh* mesh;
        const Material* material;
        std::uint32_t instance;  // index into scratch_
        float nearest;           // opaque: how far along the view its nearest point lies (0 when in front)
    };
    void RenderCamera(const Camera& camera);
    void Collect(const Camera& camera, const RenderPass& pass);
    void Push(const Mesh* mesh, const Material* material, const Mat4& model, Color color,
              const RenderPass& pass, float nearest);
    static float NearestAlongView(Vec3 center, float radius, const RenderPass& pass);
    void Submit(std::vector<DrawItem>& items);
    // Puts the first `opaqueBatches` batches in drawing order: by queue, then nearest first.
    void OrderNearFirst(std::size_t opaqueBatches);

    World& world_;
    std::unique_ptr<RenderBackend> backend_;
    RenderSettings settings_;
    int surfaceWidth_;
    int surfaceHeight_;
    RenderStats stats_;
    std::uint64_t framesRendered_ = 0;
    std::uint64_t particleSeeds_ = 0;

    std::vector<MeshRenderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<BlobShadow*> shadows_;
    std::vector<RenderOverlay*> overlays_;

    // Per-frame scratch, reserved and reused so a warm frame allocates nothing.
    std::vector<const Camera*> sortedCameras_;
    std::vector<DrawItem> opaque_;
    std::vector<DrawItem> transparent_;
    std::vector<InstanceData> scratch_;
    std::vector<InstanceData> upload_;
    std::vector<InstancedBatch> batches_;
    std::vector<float> batchNearest_;  // by batch, opaque ones only
    std::vector<std::size_t> order_;
    std::vector<InstancedBatch> sortedBatches_;
    Vec4 planes_[6];
};

}  // namespace qr
