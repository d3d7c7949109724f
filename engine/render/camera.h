// Camera: a perspective view of the world drawn to the screen (inside the letterboxed portrait area) or
// into a RenderTexture. Cameras draw in order of `depth`, render-texture cameras first.
#pragma once

#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace qr {

enum class CameraClear {
    Sky,         // the procedural sky dome, then the scene
    SolidColor,  // backgroundColor
    DepthOnly,   // keep the colour drawn so far (an overlay camera)
    Nothing,
};

// A part of the target in 0..1 units from the bottom left.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    CameraClear clearFlags = CameraClear::Sky;
    Color backgroundColor = Color::Hex(0x1B2430);
    LayerMask cullingMask = LayerMask::All();
    float depth = 0.0f;
    RenderTextureHandle targetTexture;  // null: the screen
    ViewportRect rect;

    // World to view (left-handed, +z ahead) from the object's position and rotation; scale is ignored.
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix(float aspect) const;
    // The same with another vertical field of view (degrees), as a screen of another shape may need.
    Mat4 ProjectionMatrix(float aspect, float fieldOfViewDegrees) const;
    // A world point to (x, y) in 0..1 of this camera's viewport from the bottom left and z = depth ahead,
    // without the world bend. `aspect` is the viewport's width / height.
    Vec3 WorldToViewportPoint(Vec3 world, float aspect) const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderSystem;
    int registryIndex_ = -1;
};

}  // namespace qr
