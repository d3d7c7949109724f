// Vectors, quaternions, matrices and scalar helpers. Left-handed, +y up, +z forward (the run direction).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qr {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// A plain pair of floats. Equality is exact, component by component, with no tolerance.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

// Used for positions, directions, scales and Euler angles alike. The default value is the zero
// vector, and equality is exact.
struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    static constexpr Vec3 Down() { return {0, -1, 0}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
    static constexpr Vec3 Left() { return {-1, 0, 0}; }
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Back() { return {0, 0, -1}; }

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // Index 0 is x and 1 is y; any other index selects z.
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // Cheaper than Magnitude when only comparing, as it skips the root; the threshold must then be
    // squared too.
    float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    Vec3 Normalized() const {
        float m = Magnitude();
        // A vector of length 1e-6 or less becomes zero instead of NaN or noise. LookRotation
        // relies on this to detect a missing direction.
        return m > 1e-6f ? *this / m : Zero();
    }

    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, and swapping the arguments flips the sign. Cross(Up, Forward) is Right, which
    // LookRotation uses to build its axes.
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
    // Each component is chosen on its own, so the result may equal neither input: (1, 5, 0) and
    // (2, 3, 0) give (1, 3, 0).
    static constexpr Vec3 Min(Vec3 a, Vec3 b) {
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
    }
    static constexpr Vec3 Max(Vec3 a, Vec3 b) {
        return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
    }
    // Linear interpolation with t clamped to 0..1.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        return a + (b - a) * t;
    }
    // Values of t outside 0..1 continue along the line: 1.5 lands half the distance beyond b.
    static constexpr Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    // Moves from current toward target by at most maxDelta, never overshooting.
    // A critically damped spring toward `target` that never overshoots; the caller keeps `velocity`
    // between frames. smoothTime is roughly the time to reach the target.
    static Vec3 SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime);
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
        Vec3 d = target - current;
        float dist = d.Magnitude();
        // Returning target itself makes arrival exact, so callers can compare with ==. The second
        // test keeps the division from meeting a zero distance when maxDelta is negative.
        if (dist <= maxDelta || dist < 1e-9f) return target;
        // From the origin toward (3, 4, 0) with maxDelta 2 the distance is 5, so the step is (1.2,
        // 1.6, 0).
        return current + d / dist * maxDelta;
    }
};

// Lets the scalar stand on the left as well.
constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

// Carries the w that Mat4::Multiply needs: 1 for a point, 0 for a direction. The default has w =
// 0.
struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

// Channels are floats with 1 as full strength. A default Color is opaque white, not transparent
// black.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // From 0xRRGGBB.
    static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
        // Each byte is shifted down, masked and scaled: 0xFF8000 gives r = 1, g = 128/255 (about
        // 0.502) and b = 0. Bits above the lowest 24 are ignored, so alpha comes only from its own
        // parameter.
        return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
    }
    static constexpr Color Lerp(Color a, Color b, float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // Alpha is blended like the other channels, and the colours aren't weighted by it.
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
    constexpr bool operator==(const Color&) const = default;
};

// A rotation stored as a quaternion, the identity by default. Inverse and the vector product
// assume unit length and don't check it; call Normalized when long chains of products may have
// drifted.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quat Identity() { return {0, 0, 0, 1}; }
    static Quat AngleAxis(float degrees, Vec3 axis);
    // Rotation by Euler angles in degrees, applied z, then x, then y (as a scene editor shows them).
    static Quat Euler(float xDeg, float yDeg, float zDeg);
    // The vector holds the x, y and z angles, not the order in which they are applied.
    static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
    // Rotation whose +z looks along forward with +y as close to up as possible.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
    static Quat Slerp(Quat a, Quat b, float t);
    static Quat RotateTowards(Quat from, Quat to, float maxDegrees);
    static float Angle(Quat a, Quat b);
    // For unit quaternions this is the cosine of half the angle between them. It is negative when
    // the two have opposite signs for nearby rotations, which Slerp and Angle both allow for.
    static constexpr float Dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

    // Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const;
    Quat Normalized() const;
    constexpr Quat Inverse() const { return {-x, -y, -z, w}; }  // unit quaternions only

    // Not commutative: a * b turns by b first and then by a, so a parent's rotation goes on the
    // left of its child's.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    constexpr Vec3 operator*(Vec3 v) const {
        // v' = v + 2w(q×v) + 2q×(q×v)
        Vec3 q{x, y, z};
        // Two cross products replace the full q * v * inverse(q). Turning Forward by 90 degrees
        // about Up: t is (1.414, 0, 0), t * w adds (1, 0, 0), and the last cross product adds (0,
        // 0, -1), giving Right.
        Vec3 t = Vec3::Cross(q, v) * 2.0f;
        return v + t * w + Vec3::Cross(q, t);
    }
    // Compares components, so q and -q are unequal although they rotate alike; use Angle to
    // compare rotations.
    constexpr bool operator==(const Quat&) const = default;
};

// Column-major 4×4 matrix (m[column][row]), used for affine transforms.
struct Mat4 {
    // Each inner brace is a column, so m[3] holds the translation. Orthographic and AffineInverse
    // set only some entries and depend on this identity default for the rest.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Translate(Vec3 t);
    static Mat4 Perspective(float fovYDeg, float aspect, float nearZ, float farZ);
    static Mat4 Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 LookAt(Vec3 eye, Vec3 target, Vec3 up);

    Mat4 operator*(const Mat4& o) const;
    // Ignores the bottom row and doesn't divide by w, so projections need Multiply instead.
    Vec3 MultiplyPoint(Vec3 p) const;   // affine: w = 1
    // Leaves out the translation, but rotation and scale still apply, so a unit direction may not
    // stay of unit length.
    Vec3 MultiplyVector(Vec3 v) const;  // w = 0
    // The full product, with w returned undivided.
    Vec4 Multiply(Vec4 v) const;
    Mat4 AffineInverse() const;
    Vec3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
};

// Scalar helpers. Rounding takes halves to the even neighbour everywhere in the game.
namespace Mathf {

// NaN fails both comparisons and is returned unchanged.
constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
// Here t is clamped, so the result doesn't pass b; LerpUnclamped extrapolates.
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
constexpr float InverseLerp(float a, float b, float v) {
    // Equal ends would divide by zero, so they give 0. A descending range works too: from 10 to 0,
    // the value 2.5 gives -7.5 / -10 = 0.75.
    return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}
inline float MoveTowards(float current, float target, float maxDelta) {
    // Landing exactly on target within reach keeps the value from jittering around it. A negative
    // maxDelta moves away from the target instead.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
// A critically damped spring toward `target` that never overshoots (see Vec3::SmoothDamp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
// Shortest way around the circle, in degrees.
float DeltaAngle(float current, float target);
// Turns the shorter way, with t clamped to 0..1.
float LerpAngle(float a, float b, float t);
// maxDelta is in degrees and should not be negative.
float MoveTowardsAngle(float current, float target, float maxDelta);
// Wraps t into 0..length; a length of zero or less gives 0.
float Repeat(float t, float length);
float PingPong(float t, float length);
float SmoothStep(float from, float to, float t);
inline bool Approximately(float a, float b) {
    // The tolerance is a millionth of the larger magnitude but at least 1e-6: 1000 and 1000.0005
    // match within 0.001, while values near zero use the fixed floor.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// Zero counts as positive, so the result is 1 or -1 and not 0.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

// Nearest whole number, halves to even: 0.5 → 0, 1.5 → 2, 2.5 → 2, −0.5 → 0.
double RoundHalfEven(double v);
// Widening a float to double is exact, so halves are still recognised as halves.
inline float Round(float v) {
    return static_cast<float>(RoundHalfEven(v));
}
// As Round, saturated to the int range (NaN gives 0).
int RoundToInt(double v);
// Saturates at the 64-bit limits, and NaN gives 0 here too.
std::int64_t RoundToInt64(double v);
int FloorToInt(float v);
int CeilToInt(float v);

}  // namespace Mathf

}  // namespace qr
