// NullBackend: draws nothing and counts what it would draw, so the game and every test run without a GPU.
// It keeps a log of the last frame's batches for tests that check order and grouping.
#pragma once

#include <vector>

#include "engine/render/render_backend.h"

namespace qr {

class NullBackend : public RenderBackend {
  public:
    struct BatchRecord {
        std::uint32_t meshId = 0;
        std::uint32_t materialId = 0;
        std::uint32_t instanceCount = 0;
        std::uint32_t triangles = 0;  // all instances
        bool transparent = false;
        Vec3 firstPosition;  // translation of the batch's first instance
    };
    struct Counters {
        std::uint32_t frames = 0;
        std::uint32_t passes = 0;
        std::uint32_t skies = 0;
        std::uint32_t batches = 0;
        std::uint64_t instances = 0;
        std::uint64_t triangles = 0;
    };

    NullBackend();
    const char* name() const override { return "null"; }
    bool DrawsPixels() const override { return false; }
    void BeginFrame(int surfaceWidth, int surfaceHeight, Color bars) override;
    void BeginPass(const RenderPass& pass) override;
    void UploadInstances(std::span<const InstanceData> instances) override;
    void DrawSky(const RenderPass& pass) override;
    void DrawBatch(const InstancedBatch& batch) override;
    void EndPass() override {}
    void EndFrame() override {}
    bool CreateRenderTexture(const RenderTexture&) override { return true; }
    // Nothing is drawn, so the picture is transparent black of the target's size.
    bool ReadPixels(const RenderTexture* target, Image& out) override;

    // Totals since creation, and the batches of the current (or last) frame.
    const Counters& totals() const { return totals_; }
    const std::vector<BatchRecord>& lastFrame() const { return frame_; }
    // How many batches of the last frame were drawn before its sky; -1 when it drew none.
    int lastSkyAfter() const { return skyAfter_; }

  private:
    Counters totals_;
    std::vector<BatchRecord> frame_;
    std::span<const InstanceData> instances_;
    int skyAfter_ = -1;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
};

}  // namespace qr
