// RenderBackend: what the renderer asks of a graphics API. The render system decides what to draw (culling,
// batching, ordering) and hands the backend whole instanced batches; the GLES backend draws them, the null
// backend only counts them. Game code never sees a backend.
#pragma once

#include <cstdint>
#include <span>

#include "engine/core/math.h"
#include "engine/io/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_settings.h"
#include "engine/render/texture.h"

namespace qr {

// One drawn copy of a mesh: its world matrix (column-major) and a colour multiplied into the material's.
struct InstanceData {
    float model[16]{};
    Color color;
};
static_assert(sizeof(InstanceData) == 80, "instance layout is shared with the vertex shader");

// One camera's drawing into one target.
struct RenderPass {
    const RenderTexture* target = nullptr;    // null: the screen
    int x = 0, y = 0, width = 0, height = 0;  // viewport in target pixels, from the bottom left
    bool clearColor = false;
    bool clearDepth = true;
    Color clear;
    bool sky = false;  // the sky dome is drawn first
    Mat4 view;
    Mat4 projection;
    Mat4 viewProjection;
    Vec3 cameraPosition;
    Vec3 cameraRight, cameraUp, cameraForward;
    float tanHalfFovY = 0.577f;
    float aspect = 1.0f;
    const RenderSettings* settings = nullptr;
};

// Instances [firstInstance, firstInstance + instanceCount) of the pass's uploaded instances.
struct InstancedBatch {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    std::uint32_t firstInstance = 0;
    std::uint32_t instanceCount = 0;
};

class RenderBackend {
  public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;
    // False for a backend that only counts (the null one): what only feeds pixels can be skipped.
    virtual bool DrawsPixels() const { return true; }
    // A new frame on a surface of this size: the whole surface is cleared to `bars` (the letterbox).
    virtual void BeginFrame(int surfaceWidth, int surfaceHeight, Color bars) = 0;
    virtual void BeginPass(const RenderPass& pass) = 0;
    // The instances of every batch of the pass, in batch order, uploaded once.
    virtual void UploadInstances(std::span<const InstanceData> instances) = 0;
    virtual void DrawSky(const RenderPass& pass) = 0;
    virtual void DrawBatch(const InstancedBatch& batch) = 0;
    virtual void EndPass() = 0;
    virtual void EndFrame() = 0;
    // Makes the GPU side of a render texture now (it is otherwise made on first use).
    virtual bool CreateRenderTexture(const RenderTexture& texture) = 0;
    // RGBA8, top row first: a render texture, or the screen (whole surface) when `target` is null. The
    // screen reads the frame drawn last, before the buffers are swapped.
    virtual bool ReadPixels(const RenderTexture* target, Image& out) = 0;

    // Debug, for benchmarks: while counting, frames meant for the screen go to a counting target instead,
    // where every fragment drawn (sky, geometry, transparent and overlay ones) adds one to its pixel.
    // False when the backend cannot count.
    virtual bool SetOverdrawCounting(bool on) {
        (void)on;
        return false;
    }
    // Fragments per pixel of the surface in the last frame drawn while counting; negative before one.
    virtual double LastOverdraw() const { return -1; }
};

}  // namespace qr
