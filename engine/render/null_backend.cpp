/*
 * Counts frames, passes, skies and batches instead of drawing them, and logs the batches of the
 * current frame. BeginFrame empties the log, UploadInstances hands over a pass's instances, and
 * DrawBatch looks up its first instance there, so the upload has to come before the draws.
 */
#include "engine/render/null_backend.h"

namespace qr {

NullBackend::NullBackend() {
    frame_.reserve(256);
}

void NullBackend::BeginFrame(int surfaceWidth, int surfaceHeight, Color) {
    surfaceWidth_ = surfaceWidth;
    surfaceHeight_ = surfaceHeight;
    ++totals_.frames;
    frame_.clear();
    skyAfter_ = -1;
}

void NullBackend::BeginPass(const RenderPass&) {
    ++totals_.passes;
}

void NullBackend::UploadInstances(std::span<const InstanceData> instances) {
    // Only a view is kept: the caller's array must stay alive and unmoved until the pass's last
    // DrawBatch.
    instances_ = instances;
}

void NullBackend::DrawSky(const RenderPass&) {
    ++totals_.skies;
    skyAfter_ = static_cast<int>(frame_.size());
}

void NullBackend::DrawBatch(const InstancedBatch& batch) {
    if (!batch.mesh || !batch.material || batch.instanceCount == 0) return;
    BatchRecord record;
    record.meshId = batch.mesh->id();
    record.materialId = batch.material->id();
    record.instanceCount = batch.instanceCount;
    record.triangles = static_cast<std::uint32_t>(batch.mesh->TriangleCount()) * batch.instanceCount;
    record.transparent = batch.material->transparent;
    if (batch.firstInstance < instances_.size()) {
        const float* m = instances_[batch.firstInstance].model;
        // The matrix is column-major, so elements 12 to 14 are its translation.
        record.firstPosition = {m[12], m[13], m[14]};
    }
    ++totals_.batches;
    totals_.instances += batch.instanceCount;
    totals_.triangles += record.triangles;
    // The log stops at its capacity instead of allocating; later batches still count in the
    // totals.
    if (frame_.size() < frame_.capacity()) frame_.push_back(record);
}

bool NullBackend::ReadPixels(const RenderTexture* target, Image& out) {
    out.width = target ? target->width() : surfaceWidth_;
    out.height = target ? target->height() : surfaceHeight_;
    out.channels = 4;
    if (out.width <= 0 || out.height <= 0) return false;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height) * 4, 0);
    return true;
}

}  // namespace qr
