// GlesBackend: the OpenGL ES 3.0 renderer. It draws into whatever context is current (a window's, or an
// offscreen one), keeps GPU copies of meshes, textures and render targets keyed by their ids, and frees
// them once their owners are gone. Only engine/app and tools create it; game code never includes it.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/render_backend.h"

namespace qr {

class GlesBackend : public RenderBackend {
  public:
    GlesBackend();
    ~GlesBackend() override;
    GlesBackend(const GlesBackend&) = delete;
    GlesBackend& operator=(const GlesBackend&) = delete;

    const char* name() const override { return "gles3"; }
    // False when the shaders did not build (the reason is logged); nothing is drawn then.
    bool ready();

    void BeginFrame(int surfaceWidth, int surfaceHeight, Color bars) override;
    void BeginPass(const RenderPass& pass) override;
    void UploadInstances(std::span<const InstanceData> instances) override;
    void DrawSky(const RenderPass& pass) override;
    void DrawBatch(const InstancedBatch& batch) override;
    void EndPass() override;
    void EndFrame() override;
    bool CreateRenderTexture(const RenderTexture& texture) override;
    bool ReadPixels(const RenderTexture* target, Image& out) override;
    bool SetOverdrawCounting(bool on) override;
    double LastOverdraw() const override { return lastOverdraw_; }

    // At most this many frames are queued in the driver at once: a frame waits for the one this many
    // before it to finish. A software rasteriser (llvmpipe) otherwise queues whatever an offscreen swap
    // that does not wait hands it, and its memory grows with the queue.
    static constexpr int kFramesInFlight = 2;

  private:
    // GPU copies; `owner` says when the CPU object is gone so the copy can be freed.
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
        std::uint32_t version = 0;
        std::weak_ptr<const Mesh> owner;
    };
    struct GpuTexture {
        unsigned texture = 0;
        std::uint32_t version = 0;
        std::weak_ptr<const Texture> owner;
    };
    struct GpuTarget {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        std::weak_ptr<const Texture> owner;
    };
    struct MeshProgram;
    struct Programs;
    // Switches to a mesh program variant, giving it the pass's uniforms if it has not had them.
    const MeshProgram& UseMeshProgram(int variant);

    bool Init();
    void WaitForFrameSlot();
    bool EnsureCountTarget();
    void FinishCount();
    unsigned ScreenFramebuffer() const;
    GpuMesh* MeshFor(const Mesh& mesh);
    unsigned TextureFor(const Texture& texture);
    GpuTarget* TargetFor(const RenderTexture& texture);
    void Purge();

    std::unique_ptr<Programs> programs_;
    bool initTried_ = false;
    bool initOk_ = false;
    std::unordered_map<std::uint32_t, GpuMesh> meshes_;
    std::unordered_map<std::uint32_t, GpuTexture> textures_;
    std::unordered_map<std::uint32_t, GpuTarget> targets_;
    unsigned instanceBuffer_ = 0;
    std::size_t instanceBufferBytes_ = 0;
    unsigned skyVao_ = 0;
    std::vector<float> vertexScratch_;
    std::vector<std::uint8_t> pixelScratch_;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    const RenderPass* pass_ = nullptr;
    std::uint64_t frames_ = 0;

    // One fence per frame in flight (GLsync, kept as void* so this header needs no GL one).
    void* fences_[kFramesInFlight] = {};
    int nextFence_ = 0;

    // Overdraw counting: a colour target where each fragment adds 1/255 to red, and its depth buffer.
    bool counting_ = false;
    unsigned countFramebuffer_ = 0, countColor_ = 0, countDepth_ = 0;
    int countWidth_ = 0, countHeight_ = 0;
    double lastOverdraw_ = -1;
    std::vector<std::uint8_t> countPixels_;
};

}  // namespace qr
