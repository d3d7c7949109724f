/*
 * Turns the registered components into instanced batches for a backend, one pass per camera.
 * RenderFrame orders the cameras, and RenderCamera sets up the pass and the culling planes.
 * Collect then gathers visible items through Push, and Submit sorts them and merges neighbours
 * into batches. The working lists are members reused by each camera, so their contents hold for
 * one pass only, and the steps must run in that order. Overlays draw after the cameras through
 * DrawOverlayPass.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_backend.h"
#include "engine/render/particle_system.h"

namespace qr {

namespace {

// Each component keeps its slot in the list (the member `slot`), so removal is a swap with the last entry.
template <class T>
void AddTo(std::vector<T*>& list, T* item, int T::*slot) {
    // A slot of 0 or more means already listed, so adding twice has no effect.
    if (item->*slot >= 0) return;
    item->*slot = static_cast<int>(list.size());
    list.push_back(item);
}

template <class T>
void RemoveFrom(std::vector<T*>& list, T* item, int T::*slot) {
    int index = item->*slot;
    item->*slot = -1;
    // The entry at the slot must be this very item, so a stale slot cannot remove another
    // component.
    if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<std::size_t>(index)] != item)
        return;
    T* last = list.back();
    list[static_cast<std::size_t>(index)] = last;
    list.pop_back();
    // When the item was the last one, `last` is the item itself: its slot must stay -1, or it could
    // never be added again.
    if (last != item) last->*slot = index;
}

void StoreMatrix(const Mat4& m, float* out) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out[c * 4 + r] = m.m[c][r];
}

// Takes the longest of the three axis columns, so a scale of (1, 3, 2) gives 3 whatever the
// rotation. The translation column is left out.
float MaxScale(const Mat4& m) {
    float best = 0;
    for (int c = 0; c < 3; ++c)
        best =
            std::max(best, std::sqrt(m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]));
    return best;
}

// Shifts the signed queue into 0..65535 so that unsigned keys sort negative queues first: -1
// becomes 32767 and 0 becomes 32768.
std::uint64_t QueueBits(int queue) {
    return static_cast<std::uint64_t>(static_cast<std::uint16_t>(std::clamp(queue, -32768, 32767) + 32768));
}

}  // namespace

// The surface size is read from settings_, so the class must declare settings_ ahead of the two
// size members. The reserved sizes are starting capacities, not limits.
RenderSystem::RenderSystem(World& world)
    : world_(world),
      backend_(std::make_unique<NullBackend>()),
      surfaceWidth_(settings_.referenceWidth),
      surfaceHeight_(settings_.referenceHeight) {
    renderers_.reserve(1024);
    cameras_.reserve(8);
    particleSystems_.reserve(64);
    shadows_.reserve(16);
    sortedCameras_.reserve(8);
    opaque_.reserve(2048);
    transparent_.reserve(1024);
    scratch_.reserve(4096);
    upload_.reserve(4096);
    batches_.reserve(256);
    batchNearest_.reserve(256);
    order_.reserve(256);
    sortedBatches_.reserve(256);
}

RenderSystem::~RenderSystem() {
    // Components outlive nothing here, but they may still hold their slots when the world shuts down.
    for (MeshRenderer* r : renderers_)
        r->registryIndex_ = -1;
    for (Camera* c : cameras_)
        c->registryIndex_ = -1;
    for (ParticleSystem* p : particleSystems_)
        p->registryIndex_ = -1;
    for (BlobShadow* s : shadows_)
        s->registryIndex_ = -1;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // Null falls back to the counting backend, so backend_ can be called without a check.
    backend_ = backend ? std::move(backend) : std::make_unique<NullBackend>();
}

void RenderSystem::SetSurfaceSize(int width, int height) {
    // At least one pixel each way keeps the aspect divisions in ContentRect away from zero.
    surfaceWidth_ = std::max(width, 1);
    surfaceHeight_ = std::max(height, 1);
}

// The part of the surface that screen cameras share, centred between the bars. With the letterbox
// on and a 480 x 800 reference, a 1080 x 2400 surface has scales 2.25 and 3; the smaller one gives
// 1080 x 1800 with 300 pixels free below and above.
PixelRect RenderSystem::ContentRect() const {
    if (settings_.referenceWidth <= 0 || settings_.referenceHeight <= 0)
        return {0, 0, surfaceWidth_, surfaceHeight_};
    if (!settings_.letterbox) {
        // The whole surface, unless it is shaped beyond the aspects the layout is made for.
        const double aspect = static_cast<double>(surfaceWidth_) / surfaceHeight_;
        // The lower bound stays positive because it divides below, and the upper one never falls
        // under minAspect even if the settings are swapped.
        const double low = std::max(1e-3f, settings_.minAspect),
                     high = std::max(settings_.minAspect, settings_.maxAspect);
        int w = surfaceWidth_, h = surfaceHeight_;
        // A surface too wide loses width: 2400 x 1080 with a 16:9 limit keeps 1920 pixels,
        // starting at x = 240.
        if (aspect > high)
            w = std::clamp(static_cast<int>(std::lround(surfaceHeight_ * high)), 1, surfaceWidth_);
        if (aspect < low)
            h = std::clamp(static_cast<int>(std::lround(surfaceWidth_ / low)), 1, surfaceHeight_);
        return {(surfaceWidth_ - w) / 2, (surfaceHeight_ - h) / 2, w, h};
    }
    double scale = std::min(static_cast<double>(surfaceWidth_) / settings_.referenceWidth,
                            static_cast<double>(surfaceHeight_) / settings_.referenceHeight);
    int w = std::clamp(static_cast<int>(std::lround(settings_.referenceWidth * scale)), 1, surfaceWidth_);
    int h = std::clamp(static_cast<int>(std::lround(settings_.referenceHeight * scale)), 1, surfaceHeight_);
    return {(surfaceWidth_ - w) / 2, (surfaceHeight_ - h) / 2, w, h};
}

void RenderSystem::Render(float) {
    if (enabled) RenderFrame();
}

void RenderSystem::RenderFrame() {
    // The statistics restart here and then add up over all cameras and overlay passes of the
    // frame.
    stats_ = {};
    backend_->BeginFrame(surfaceWidth_, surfaceHeight_, settings_.barColor);
    // Rebuilt each frame, since cameras come and go. Cameras of equal depth keep their order in
    // cameras_, which a removal can change because it moves the last entry into the gap.
    sortedCameras_.clear();
    for (const Camera* c : cameras_)
        sortedCameras_.push_back(c);
    // Render-texture cameras first, so a picture they make can be shown on screen in the same frame; then
    // by depth. An insertion sort: stable, and it allocates nothing (std::stable_sort may).
    auto before = [](const Camera* a, const Camera* b) {
        bool at = a->targetTexture != nullptr, bt = b->targetTexture != nullptr;
        if (at != bt) return at;
        return a->depth < b->depth;
    };
    for (std::size_t i = 1; i < sortedCameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(sortedCameras_[j], sortedCameras_[j - 1]); --j)
            std::swap(sortedCameras_[j], sortedCameras_[j - 1]);
    // Without pixels to draw, the camera work is skipped unless countWithoutGpu asks for it; the
    // overlays below are called in both cases.
    if (backend_->DrawsPixels() || countWithoutGpu)
        for (const Camera* c : sortedCameras_)
            RenderCamera(*c);
    // Indexing stays valid if an overlay registers another one while drawing, where an iterator
    // could be left dangling.
    for (std::size_t i = 0; i < overlays_.size(); ++i)
        overlays_[i]->DrawOverlay(*this);
    backend_->EndFrame();
    ++framesRendered_;
}

// Draws one camera as one backend pass. The planes computed here are what Collect culls against,
// so they must be set before it runs.
void RenderSystem::RenderCamera(const Camera& camera) {
    const RenderTexture* target = camera.targetTexture.get();
    PixelRect area = target ? PixelRect{0, 0, target->width(), target->height()} : ContentRect();
    RenderPass pass;
    pass.target = target;
    // The camera's rect is a fraction of the area: x = 0.5 and width = 0.5 of a 1080 pixel wide
    // area at 0 give x = 540 and width 540.
    pass.x = area.x + static_cast<int>(std::lround(camera.rect.x * area.width));
    pass.y = area.y + static_cast<int>(std::lround(camera.rect.y * area.height));
    pass.width = static_cast<int>(std::lround(camera.rect.width * area.width));
    pass.height = static_cast<int>(std::lround(camera.rect.height * area.height));
    // Leaves before the camera is counted and before the height divides the width.
    if (pass.width <= 0 || pass.height <= 0) return;
    ++stats_.cameras;

    const Transform* t = camera.transform();
    Quat rotation = t->rotation();
    pass.aspect = static_cast<float>(pass.width) / static_cast<float>(pass.height);
    pass.view = camera.ViewMatrix();
    // A screen narrower than the reference layout (a tall phone) sees the reference's width: the vertical
    // field grows instead of the sides being cut off.
    float fieldOfView = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
    const float referenceAspect =
        settings_.referenceHeight > 0
            ? static_cast<float>(settings_.referenceWidth) / settings_.referenceHeight
            : 0;
    if (!target && !settings_.letterbox && referenceAspect > 0 && pass.aspect < referenceAspect) {
        // The horizontal half extent is the tangent times the aspect, so the tangent grows by the
        // ratio of the aspects. With a reference of 0.6 and a screen of 0.45, a 60 degree field
        // becomes about 75 degrees.
        const float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f) * referenceAspect / pass.aspect;
        fieldOfView = std::clamp(2.0f * std::atan(tanHalf) / kDeg2Rad, 1.0f, 179.0f);
    }
    pass.projection = camera.ProjectionMatrix(pass.aspect, fieldOfView);
    pass.viewProjection = pass.projection * pass.view;
    pass.cameraPosition = t->position();
    pass.cameraRight = rotation * Vec3::Right();
    pass.cameraUp = rotation * Vec3::Up();
    pass.cameraForward = rotation * Vec3::Forward();
    pass.tanHalfFovY = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    pass.sky = camera.clearFlags == CameraClear::Sky;
    // A sky pass clears colour too, to the horizon colour chosen below.
    pass.clearColor = camera.clearFlags == CameraClear::SolidColor || pass.sky;
    pass.clearDepth = camera.clearFlags != CameraClear::Nothing;
    pass.clear = pass.sky ? settings_.sky.horizon : camera.backgroundColor;
    pass.settings = &settings_;

    // View volume planes (inward normals, normalised) from the combined matrix.
    const auto& m = pass.viewProjection.m;
    // The matrix is stored column first, so a row is gathered across the four columns.
    auto row = [&](int r) { return Vec4{m[0][r], m[1][r], m[2][r], m[3][r]}; };
    Vec4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto combine = [](Vec4 a, Vec4 b, float s) {
        Vec4 p{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w};
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // With a unit normal the plane equation gives a true distance, which Collect can compare
        // with a radius.
        if (len > 1e-12f) p = {p.x / len, p.y / len, p.z / len, p.w / len};
        return p;
    };
    // A point is inside when each clip coordinate lies between -w and w. The left side, x + w >=
    // 0, is row 3 plus row 0; the right side is row 3 minus row 0, and likewise for y and z.
    planes_[0] = combine(r3, r0, 1);
    planes_[1] = combine(r3, r0, -1);
    planes_[2] = combine(r3, r1, 1);
    planes_[3] = combine(r3, r1, -1);
    planes_[4] = combine(r3, r2, 1);
    planes_[5] = combine(r3, r2, -1);

    backend_->BeginPass(pass);
    Collect(camera, pass);
    upload_.clear();
    batches_.clear();
    // Opaque batches go in first, so they fill the front of batches_ and firstTransparent marks
    // where they end.
    Submit(opaque_);
    const std::size_t firstTransparent = batches_.size();
    OrderNearFirst(firstTransparent);
    Submit(transparent_);
    // The upload waits for both lists: all batches index this one array, and appending later could
    // move its storage under a backend that keeps a view of it.
    backend_->UploadInstances(upload_);
    auto draw = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const InstancedBatch& b = batches_[i];
            backend_->DrawBatch(b);
            ++stats_.drawCalls;
            ++stats_.batches;
            stats_.instances += b.instanceCount;
            stats_.triangles += static_cast<std::uint32_t>(b.mesh->TriangleCount()) * b.instanceCount;
        }
    };
    // Opaque geometry near first, so hidden surfaces fail the depth test before their shading; then the
    // sky where nothing opaque stands; then what blends over both.
    draw(0, firstTransparent);
    if (pass.sky) {
        backend_->DrawSky(pass);
        ++stats_.drawCalls;
    }
    draw(firstTransparent, batches_.size());
    backend_->EndPass();
}

// Stores the instance in scratch_ and queues a small item that points to it by index, so sorting
// moves the items and not the matrices.
void RenderSystem::Push(const Mesh* mesh, const Material* material, const Mat4& model, Color color,
                        const RenderPass& pass, float nearest) {
    auto index = static_cast<std::uint32_t>(scratch_.size());
    InstanceData& data = scratch_.emplace_back();
    StoreMatrix(model, data.model);
    data.color = color;
    DrawItem item{0, mesh, material, index, 0};
    if (material->transparent) {
        Vec3 p = model.Translation() - pass.cameraPosition;
        // Depth along the view direction, not straight-line distance. Anything behind the camera
        // counts as 0, which also keeps the float non-negative as the key's bit order requires.
        float distance = std::max(0.0f, Vec3::Dot(p, pass.cameraForward));
        // Farther first: invert the (monotonic) bits of a non-negative float.
        item.key = (QueueBits(material->renderQueue) << 32) | (~std::bit_cast<std::uint32_t>(distance));
        transparent_.push_back(item);
    } else {
        // Queue in the top 16 bits, then 24 bits of material id, then 24 of mesh id, so equal
        // pairs end up side by side. Should two ids share their low 24 bits, Submit still compares
        // the pointers and does not mix them in a batch.
        item.key = (QueueBits(material->renderQueue) << 48) |
                   (std::uint64_t{material->id() & 0xFFFFFFu} << 24) | (mesh->id() & 0xFFFFFFu);
        item.nearest = std::max(0.0f, nearest);
        opaque_.push_back(item);
    }
}

// View depth of the sphere's nearest point: a centre 10 units ahead with radius 3 gives 7. It is
// negative when the sphere reaches behind the camera; Push raises that to 0.
float RenderSystem::NearestAlongView(Vec3 center, float radius, const RenderPass& pass) {
    return Vec3::Dot(center - pass.cameraPosition, pass.cameraForward) - radius;
}

void RenderSystem::OrderNearFirst(std::size_t opaqueBatches) {
    // Each opaque batch keeps its instances; the batches go by queue, then by the nearest of them.
    // An insertion sort: a few dozen batches, stable, no allocation.
    auto before = [&](std::size_t a, std::size_t b) {
        // The queue is compared first, because nearness may only reorder batches inside the same
        // queue.
        const int qa = batches_[a].material->renderQueue, qb = batches_[b].material->renderQueue;
        if (qa != qb) return qa < qb;
        return batchNearest_[a] < batchNearest_[b];
    };
    order_.clear();
    for (std::size_t i = 0; i < opaqueBatches; ++i)
        order_.push_back(i);
    for (std::size_t i = 1; i < order_.size(); ++i)
        for (std::size_t j = i; j > 0 && before(order_[j], order_[j - 1]); --j)
            std::swap(order_[j], order_[j - 1]);
    // Batches can be moved freely, since each carries its own firstInstance and the uploaded
    // instances stay put. Only the opaque front of batches_ is rewritten. batchNearest_ is not
    // reordered, so afterwards it no longer matches the batches by index.
    sortedBatches_.clear();
    for (std::size_t i : order_)
        sortedBatches_.push_back(batches_[i]);
    std::copy(sortedBatches_.begin(), sortedBatches_.end(), batches_.begin());
}

// Refills the two item lists for one camera. Mesh renderers are tested against the planes;
// particles and shadows are only filtered by layer. The items hold plain pointers, so the meshes
// and materials must stay alive until the pass is drawn.
void RenderSystem::Collect(const Camera& camera, const RenderPass& pass) {
    opaque_.clear();
    transparent_.clear();
    scratch_.clear();
    const BendSettings& bend = settings_.bend;
    const LayerMask mask = camera.cullingMask;

    for (const MeshRenderer* r : renderers_) {
        const GameObject* object = r->gameObject();
        if (!mask.Contains(object->layer())) continue;
        const Mesh* mesh = r->mesh.get();
        const Material* material = r->material.get();
        if (!mesh || !material || mesh->indices.empty()) continue;
        const Mat4& model = object->transform()->LocalToWorldMatrix();
        // Cull a sphere around the mesh, moved and grown by the bend so nothing bent into view is lost.
        Vec3 center = model.MultiplyPoint(mesh->bounds().Center());
        float radius = mesh->bounds().Radius() * MaxScale(model);
        if (material->receivesBend && bend.enabled) {
            center += BendOffset(bend, pass.cameraPosition, center);
            // The bend leaves z unchanged, so this distance is the same before and after the
            // shift.
            float d = center.z - pass.cameraPosition.z;
            float dx = std::max(0.0f, d - bend.biasX) + radius, dy = std::max(0.0f, d - bend.biasY) + radius;
            // The curve's slope is 2 × bend × distance, taken at the sphere's far side where it is
            // steepest. For bendX = 0.002, no bias, a centre 100 ahead and radius 5, the growth is
            // 0.002 × 2 × 105 × 5 = 2.1.
            radius += std::fabs(bend.bendX) * 2 * dx * radius + std::fabs(bend.bendY) * 2 * dy * radius;
        }
        bool outside = false;
        for (const Vec4& p : planes_) {
            // The normals point inward, so only a sphere wholly behind one plane is dropped: with
            // radius 5, a centre at -4 stays and one at -6 goes.
            if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius) {
                outside = true;
                break;
            }
        }
        if (outside) {
            ++stats_.culled;
            continue;
        }
        Push(mesh, material, model, r->tint, pass, NearestAlongView(center, radius, pass));
    }

    Quat facing = camera.transform()->rotation();
    for (const ParticleSystem* ps : particleSystems_) {
        if (ps->particles_.empty() || !mask.Contains(ps->gameObject()->layer())) continue;
        const Mesh* mesh = ps->mesh ? ps->mesh.get() : ParticleSystem::QuadMesh().get();
        const Material* material =
            ps->material ? ps->material.get() : ParticleSystem::DefaultMaterial().get();
        const Transform* t = ps->transform();
        const Mat4* local = ps->worldSpace ? nullptr : &t->LocalToWorldMatrix();
        // The shared quad takes the camera's rotation to face it; a custom mesh follows its
        // object's rotation.
        Quat rotation = ps->mesh ? t->rotation() : facing;
        for (const ParticleSystem::Particle& p : ps->particles_) {
            float life = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
            // The factor runs from 1 at birth to endSizeFactor at death: with 0.5, a particle
            // halfway through its life has 0.75 of its size. The colour channels fade from 1 to
            // endColor in the same way.
            float size = p.size * Mathf::LerpUnclamped(1.0f, ps->endSizeFactor, life);
            Color end = ps->endColor;
            Color c{p.color.r * Mathf::Lerp(1, end.r, life), p.color.g * Mathf::Lerp(1, end.g, life),
                    p.color.b * Mathf::Lerp(1, end.b, life), p.color.a * Mathf::Lerp(1, end.a, life)};
            Vec3 position = local ? local->MultiplyPoint(p.position) : p.position;
            Push(mesh, material, Mat4::TRS(position, rotation, {size, size, size}), c, pass,
                 NearestAlongView(position, size, pass));
        }
    }

    for (const BlobShadow* s : shadows_) {
        if (!mask.Contains(s->gameObject()->layer())) continue;
        Vec3 position;
        float scale = 0, alpha = 0;
        // A shadow that reports no placement is skipped.
        if (!s->Placement(position, scale, alpha)) continue;
        const Material* material = s->material ? s->material.get() : BlobShadow::DefaultMaterial().get();
        Push(BlobShadow::DiscMesh().get(), material, Mat4::TRS(position, Quat::Identity(), {scale, 1, scale}),
             {1, 1, 1, alpha}, pass, NearestAlongView(position, scale, pass));
    }
}

// Sorts the items and appends them to batches_ and upload_, starting a new batch whenever the mesh
// or material changes. Only neighbours merge, so transparent items sorted A, B, A make three
// batches, which keeps their far-to-near order.
void RenderSystem::Submit(std::vector<DrawItem>& items) {
    // Within a batch opaque instances go near first (transparent ones carry no nearness: their key already
    // orders them far first). Ties break on the order of gathering, so equal keys keep a fixed order
    // without a stable sort (which may allocate).
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.key != b.key) return a.key < b.key;
        if (a.nearest != b.nearest) return a.nearest < b.nearest;
        return a.instance < b.instance;
    });
    const std::size_t first = batches_.size();
    for (const DrawItem& item : items) {
        // Comparing with `first` keeps a batch from spanning two calls and keeps back() from being
        // read on an empty list.
        if (batches_.size() == first || batches_.back().mesh != item.mesh ||
            batches_.back().material != item.material) {
            batches_.push_back({item.mesh, item.material, static_cast<std::uint32_t>(upload_.size()), 0});
            // Sizing to the batch count also drops values left from the previous camera.
            batchNearest_.resize(batches_.size());
            batchNearest_.back() = item.nearest;  // sorted near first: the batch's nearest
        }
        // Copies from gathering order into draw order, which makes each batch's instances
        // contiguous.
        upload_.push_back(scratch_[item.instance]);
        ++batches_.back().instanceCount;
    }
}

bool RenderSystem::ReadPixels(Image& out) {
    return backend_->ReadPixels(nullptr, out);
}

bool RenderSystem::ReadPixels(const RenderTexture& texture, Image& out) {
    return backend_->ReadPixels(&texture, out);
}

void RenderSystem::Add(MeshRenderer* r) {
    AddTo(renderers_, r, &MeshRenderer::registryIndex_);
}
void RenderSystem::Remove(MeshRenderer* r) {
    RemoveFrom(renderers_, r, &MeshRenderer::registryIndex_);
}
void RenderSystem::Add(Camera* c) {
    AddTo(cameras_, c, &Camera::registryIndex_);
}
void RenderSystem::Remove(Camera* c) {
    RemoveFrom(cameras_, c, &Camera::registryIndex_);
}
void RenderSystem::Add(ParticleSystem* p) {
    AddTo(particleSystems_, p, &ParticleSystem::registryIndex_);
}
void RenderSystem::Remove(ParticleSystem* p) {
    RemoveFrom(particleSystems_, p, &ParticleSystem::registryIndex_);
}
void RenderSystem::Add(BlobShadow* s) {
    AddTo(shadows_, s, &BlobShadow::registryIndex_);
}
void RenderSystem::Remove(BlobShadow* s) {
    RemoveFrom(shadows_, s, &BlobShadow::registryIndex_);
}

void RenderSystem::Add(RenderOverlay* o) {
    // Overlays have no slot of their own, so the list is searched; null and repeated entries are
    // ignored. They draw in the order they were added.
    if (o && std::find(overlays_.begin(), overlays_.end(), o) == overlays_.end()) overlays_.push_back(o);
}
void RenderSystem::Remove(RenderOverlay* o) {
    overlays_.erase(std::remove(overlays_.begin(), overlays_.end(), o), overlays_.end());
}

// Draws batches prepared by the caller as a pass of their own, in the given order and without
// culling or sorting. Each firstInstance counts from the start of `instances`.
void RenderSystem::DrawOverlayPass(const RenderPass& pass, std::span<const InstanceData> instances,
                                   std::span<const InstancedBatch> batches) {
    if (pass.width <= 0 || pass.height <= 0 || batches.empty()) return;
    // Works on a copy, so the world's settings can be filled in without changing the caller's
    // pass.
    RenderPass overlay = pass;
    if (!overlay.settings) overlay.settings = &settings_;
    backend_->BeginPass(overlay);
    backend_->UploadInstances(instances);
    for (const InstancedBatch& b : batches) {
        if (!b.mesh || !b.material || b.instanceCount == 0) continue;
        backend_->DrawBatch(b);
        ++stats_.drawCalls;
        ++stats_.batches;
        stats_.instances += b.instanceCount;
        stats_.triangles += static_cast<std::uint32_t>(b.mesh->TriangleCount()) * b.instanceCount;
    }
    backend_->EndPass();
}

// Each call advances the counter, so a system's seed depends on how many were handed out before
// it: the same waking order gives the same particles.
std::uint64_t RenderSystem::NextParticleSeed() {
    // SplitMix64 of (world seed, counter): distinct streams, independent of the game's draws.
    std::uint64_t z = world_.random().Seed() + 0x9E3779B97F4A7C15ull * (++particleSeeds_);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace qr
