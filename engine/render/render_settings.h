// RenderSettings: the world-wide look shared by every camera: linear fog, the world bend, the sky, the
// ambient and one directional light, and the portrait letterbox. The game writes these fields directly
// (height fog, bend walk, sky rotation); the renderer reads them each frame.
#pragma once

#include "engine/core/math.h"

namespace qr {

// Linear fog on the distance from the camera: none before `start`, full `color` from `end` on.
struct FogSettings {
    bool enabled = true;
    Color color = Color::Hex(0xBFD9EE);
    float start = 70.0f;
    float end = 130.0f;
};

// The curved-world bend, applied in world space relative to the camera position, in the vertex shader of
// every material that receives it. With d = world z − camera z (distance ahead along the run axis):
//   x += bendX × max(0, d − biasX)²,   y += bendY × max(0, d − biasY)²
// so geometry within `bias` of the camera stays straight and the road ahead curves sideways (bendX) and
// up or down (bendY). Values around ±0.002 give a gentle curve at 100 units.
struct BendSettings {
    bool enabled = true;
    float bendX = 0.0f;  // horizontal bend
    float bendY = 0.0f;  // vertical bend
    float biasX = 0.0f;  // horizontal bias: straight distance before the sideways curve starts
    float biasY = 0.0f;  // vertical bias
};

// A procedural sky dome behind everything: a vertical gradient (bottom, horizon, top), a soft sun glow and
// drifting cloud bands. `rotation` turns the dome about +y in degrees (the sky's slow spin).
struct SkySettings {
    Color top = Color::Hex(0x4C8FD6);
    Color horizon = Color::Hex(0xBFD9EE);
    Color bottom = Color::Hex(0x9DB7CC);
    Color sunColor = Color::Hex(0xFFF3D6);
    Vec3 sunDirection = Vec3(0.3f, 0.45f, 1.0f);  // toward the sun, before rotation
    float clouds = 0.5f;                          // 0: clear .. 1: many clouds
    float rotation = 0.0f;
};

struct LightSettings {
    Color ambient = Color(0.55f, 0.58f, 0.65f);
    Color color = Color(0.6f, 0.58f, 0.52f);
    Vec3 direction = Vec3(-0.35f, -0.85f, 0.4f);  // the way the light travels (from the sun down)
};

struct RenderSettings {
    FogSettings fog;
    BendSettings bend;
    SkySettings sky;
    LightSettings light;
    // The layout every screen camera and the UI canvas keep; a window of another shape gets bars.
    int referenceWidth = 480;
    int referenceHeight = 800;
    bool letterbox = true;
    // With the letterbox off the picture fills any window whose width / height lies between these (bars
    // only beyond them), and a screen camera narrower than the reference layout widens its vertical field
    // so it sees at least the reference's width.
    float minAspect = 9.0f / 21.0f;
    float maxAspect = 16.0f / 9.0f;
    Color barColor = Color::Black();
};

// The sideways and vertical shift the bend gives a world point seen from `cameraPosition`; the shader
// applies exactly this, and culling and picking use it to agree with the picture.
inline Vec3 BendOffset(const BendSettings& bend, Vec3 cameraPosition, Vec3 worldPoint) {
    if (!bend.enabled) return Vec3::Zero();
    float d = worldPoint.z - cameraPosition.z;
    float dx = std::max(0.0f, d - bend.biasX), dy = std::max(0.0f, d - bend.biasY);
    return {bend.bendX * dx * dx, bend.bendY * dy * dy, 0.0f};
}

}  // namespace qr
