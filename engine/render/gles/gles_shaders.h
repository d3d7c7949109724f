// The GLSL ES 3.00 sources of the renderer: the mesh program (instanced, world bend, linear fog, flat or
// unlit shading, optional texture) in its variants, and the procedural sky dome.
#pragma once

namespace qr::gles {

// Attribute locations shared with the vertex layout set up in the backend.
enum Attribute : unsigned {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    kModel0 = 4,  // 4..7: the instance's model matrix columns
    kInstanceColor = 8,
};

// Sources are bodies without their #version line: the backend puts the version and the variant's
// defines in front (see gles_backend.cpp). A software rasteriser runs both sides of a branch on a
// uniform, so what a material does or does not do is chosen by the variant, not tested per fragment.
inline constexpr const char* kVersion = "#version 300 es\n";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec4 uBend;      // bend x, bend y, bias x, bias y
uniform float uBendOn;
uniform vec3 uFog;       // start, end, on
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec2 vUv;
out float vFog;
#ifdef LIT
// The light on the face's front and on its back. Meshes are flat-shaded (a face's corners share its
// normal), so lighting the corners lights the face exactly as lighting every fragment would.
out vec3 vLightFront;
out vec3 vLightBack;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // Curved world: in world space, relative to the camera, along the run axis (+z).
    float d = world.z - uCameraPosition.z;
    vec2 ahead = max(vec2(0.0), vec2(d) - uBend.zw);
    world.xy += uBendOn * uBend.xy * ahead * ahead;
#ifdef LIT
    vec3 n = normalize(mat3(model) * aNormal);
    float facing = dot(n, uToLight);
    vLightFront = uAmbient + uLightColor * max(facing, 0.0);
    vLightBack = uAmbient + uLightColor * max(-facing, 0.0);
#endif
    vColor = aColor * iColor;
    vUv = aUv;
    float dist = length(world.xyz - uCameraPosition);
    vFog = uFog.z * clamp((dist - uFog.x) / max(uFog.y - uFog.x, 1e-4), 0.0, 1.0);
    gl_Position = uViewProjection * world;
}
)";

// Variants (the same defines for both stages): TEXTURED samples uTexture with the mesh's UVs, LIT shades
// by one directional light on the face normal, COUNT writes 1/255 into red and nothing else (the overdraw
// count).
inline constexpr const char* kMeshFragment = R"(
precision mediump float;
in vec4 vColor;
in vec2 vUv;
in float vFog;
#ifdef LIT
in vec3 vLightFront;
in vec3 vLightBack;
#endif
uniform vec4 uColor;
uniform vec3 uFogColor;
#ifdef TEXTURED
uniform sampler2D uTexture;
#endif
out vec4 fragColor;
void main() {
#ifdef COUNT
    fragColor = vec4(1.0 / 255.0, 0.0, 0.0, 0.0);
#else
    vec4 c = uColor * vColor;
#ifdef TEXTURED
    c *= texture(uTexture, vUv);
#endif
#ifdef LIT
    c.rgb *= gl_FrontFacing ? vLightFront : vLightBack;
#endif
    c.rgb = mix(c.rgb, uFogColor, vFog);
    fragColor = c;
#endif
}
)";

// A triangle over the whole viewport; each pixel's view ray picks the sky colour.
inline constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// COUNT: as for meshes, 1/255 into red.
inline constexpr const char* kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uForward;
uniform vec2 uTan;         // tan(fov/2) × aspect, tan(fov/2)
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform vec3 uSun;
uniform vec3 uSunDirection;
uniform float uRotation;   // radians about +y
uniform float uClouds;
out vec4 fragColor;
void main() {
#ifdef COUNT
    fragColor = vec4(1.0 / 255.0, 0.0, 0.0, 0.0);
#else
    vec3 d = normalize(uForward + vNdc.x * uTan.x * uRight + vNdc.y * uTan.y * uUp);
    float y = d.y;
    vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(clamp(y, 0.0, 1.0), 0.55))
                      : mix(uHorizon, uBottom, pow(clamp(-y, 0.0, 1.0), 0.45));
    float cs = cos(uRotation), sn = sin(uRotation);
    vec3 r = vec3(cs * d.x + sn * d.z, d.y, -sn * d.x + cs * d.z);
    float sun = max(dot(r, normalize(uSunDirection)), 0.0);
    c += uSun * (pow(sun, 200.0) * 0.8 + pow(sun, 8.0) * 0.25);
    float az = atan(r.z, r.x);
    float band = smoothstep(0.02, 0.10, y) * (1.0 - smoothstep(0.22, 0.50, y));
    float n = (sin(az * 7.0 + sin(az * 3.0) * 1.7) * 0.5 + 0.5) * (sin(az * 13.0 + 1.3 + y * 20.0) * 0.25 + 0.75);
    float cloud = smoothstep(0.45, 0.8, n) * band * clamp(uClouds, 0.0, 1.0);
    c = mix(c, vec3(1.0), cloud * 0.75);
    fragColor = vec4(c, 1.0);
#endif
}
)";

}  // namespace qr::gles
