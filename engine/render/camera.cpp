/*
 * Builds a camera's view and projection matrices from its transform and lens fields, and projects
 * world points into its viewport.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace qr {

Mat4 Camera::ViewMatrix() const {
    const Transform* t = transform();
    // The view matrix is the inverse of the camera's own placement, taken with unit scale.
    return Mat4::TRS(t->position(), t->rotation(), Vec3::One()).AffineInverse();
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    return ProjectionMatrix(aspect, fieldOfView);
}

Mat4 Camera::ProjectionMatrix(float aspect, float fieldOfViewDegrees) const {
    // The near plane stays above zero and the far plane beyond it, as the perspective division
    // needs.
    float nearZ = std::max(nearClipPlane, 1e-3f);
    float farZ = std::max(farClipPlane, nearZ + 1e-2f);
    return Mat4::Perspective(std::clamp(fieldOfViewDegrees, 1.0f, 179.0f), aspect > 0 ? aspect : 1.0f, nearZ,
                             farZ);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, float aspect) const {
    Mat4 view = ViewMatrix();
    Vec3 viewPoint = view.MultiplyPoint(world);
    Vec4 clip = ProjectionMatrix(aspect).Multiply(Vec4{viewPoint.x, viewPoint.y, viewPoint.z, 1.0f});
    // Keeps a point level with the camera from dividing by zero.
    float w = std::fabs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    // Maps -1..1 to 0..1, so the centre gives 0.5. A point behind the camera still gets an x and
    // y; only its negative z tells.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, viewPoint.z};
}

void Camera::OnEnable() {
    world().System<RenderSystem>().Add(this);
}

void Camera::OnDisable() {
    if (auto* render = world().FindSystem<RenderSystem>()) render->Remove(this);
}

}  // namespace qr
