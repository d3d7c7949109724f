/*
 * Builds rotations, transforms and projections, and supplies the angle, easing and rounding
 * arithmetic that goes with them. Rotations pass through unit quaternions: Euler angles or a look
 * direction become a Quat, TRS turns that into matrix columns, and LookAt inverts such a matrix to
 * get a view. The angle helpers rest on Repeat and DeltaAngle, and the integer rounding on
 * RoundHalfEven. Nothing here keeps state between calls; the springs store theirs in the caller's
 * velocity.
 */
#include "engine/core/math.h"

#include <limits>

namespace qr {

// The axis may have any length above 1e-6, since it is normalised first. A quaternion holds half
// the angle: 90 degrees about Up gives roughly (0, 0.707, 0, 0.707).
Quat Quat::AngleAxis(float degrees, Vec3 axis) {
    Vec3 n = axis.Normalized();
    float half = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {

// AngleAxis about one of the unit axes, the same to the bit: the axis needs no normalising, and a zero
// angle (coins turn about one axis only) needs no sine or cosine, sin(±0) being ±0 and cos(±0) 1.
Quat AboutUnitAxis(float degrees, Vec3 n) {
    const float half = degrees * kDeg2Rad * 0.5f;
    // Multiplies by half rather than a literal 0 so that an angle of -0 keeps its sign, as the
    // sine would.
    if (degrees == 0) return {n.x * half, n.y * half, n.z * half, 1.0f};
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

}  // namespace

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
    // The rightmost factor acts on a vector first. EulerAngles inverts exactly this order, so the
    // two must change together.
    return AboutUnitAxis(yDeg, Vec3::Up()) * AboutUnitAxis(xDeg, Vec3::Right()) *
           AboutUnitAxis(zDeg, Vec3::Forward());
}

Quat Quat::Normalized() const {
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to carry a direction; dividing by n would give huge values or NaN.
    if (n < 1e-9f) return Identity();
    return {x / n, y / n, z / n, w / n};
}

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and the next line lifts it to 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f - 1e-4f) r = 0.0f;  // 359.99994 from float noise reads as 0
    return r;
}
}  // namespace

Vec3 Quat::EulerAngles() const {
    // Inverse of q = Ry * Rx * Rz. With the rotation matrix R of q: sin(x) = -R[1][2] (row 1, column 2).
    Quat q = Normalized();
    // The rNM names are row and column of the rotation matrix; only the entries needed are
    // computed.
    float r12 = 2.0f * (q.y * q.z - q.w * q.x);
    float sinX = -r12;
    float ex, ey, ez;
    if (std::fabs(sinX) > 0.99999f) {
        // Gimbal lock: fold z into y.
        ex = std::copysign(kPi / 2, sinX);
        // With x at ±90 degrees, y and z turn about the same line and only their combination can
        // be recovered. Euler(90, 30, 10) therefore reads back as about (90, 20, 0), which is the
        // same rotation.
        ey = std::atan2(-(2.0f * (q.x * q.z - q.w * q.y)), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
        ez = 0.0f;
    } else {
        // The branch above takes everything beyond 0.99999, so rounding can't push the argument
        // past 1 and make asin return NaN.
        ex = std::asin(sinX);
        float r02 = 2.0f * (q.x * q.z + q.w * q.y);
        float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
        float r10 = 2.0f * (q.x * q.y + q.w * q.z);
        float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    }
    return {Wrap360(ex * kRad2Deg), Wrap360(ey * kRad2Deg), Wrap360(ez * kRad2Deg)};
}

// Builds three perpendicular unit axes, right, up and forward, and converts that matrix to a
// quaternion. A zero forward gives the identity.
Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vec3 r = Vec3::Cross(up, f);
    if (r.SqrMagnitude() < 1e-12f) r = Vec3::Cross(Vec3::Forward(), f);  // forward parallel to up
    // Reached when up and forward both lie along z, where the two earlier cross products vanish.
    if (r.SqrMagnitude() < 1e-12f) r = Vec3::Right();
    r = r.Normalized();
    // Already of unit length, because f and r are perpendicular unit vectors.
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f → quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // Each branch takes the root for a component that is large in its case and divides the others
    // by s, four times that component. Using one formula throughout would divide by almost zero
    // for some half turns. With a positive trace, w is above 0.5 and s above 2.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

// Expects unit quaternions; t is clamped to 0..1.
Quat Quat::Slerp(Quat a, Quat b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation, so flipping b makes the blend take the shorter arc.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal rotations make sin(theta) close to 0, so blend linearly and renormalise. This
    // also keeps a dot product rounded above 1 away from acos.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float s = std::sin(theta);
    float wa = std::sin((1 - t) * theta) / s, wb = std::sin(t * theta) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quat::Angle(Quat a, Quat b) {
    // The dot product is the cosine of half the angle. The absolute value treats q and -q as
    // equal, and the min keeps rounding from taking acos out of its domain.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    // The cut-off makes differences below about 0.16 degrees read as 0, so RotateTowards finishes
    // on its target from there.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * kRad2Deg;
}

Quat Quat::RotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle <= maxDegrees || angle < 1e-4f) return to;
    // The allowed share of the whole turn: 30 degrees out of 90 gives t = 1/3. Slerp clamps a
    // negative share to 0, so this can't turn away from the target.
    return Slerp(from, to, maxDegrees / angle);
}

// Advances the spring by one step and writes the new speed back to velocity. A step of zero or
// negative time changes neither the position nor the velocity.
Vec3 Vec3::SmoothDamp(Vec3 current, Vec3 target, Vec3& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    // A polynomial approximation of exp(-x); it stays between 0 and 1 for positive x, so long
    // frames don't make the spring blow up.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vec3 change = current - target;
    const Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 output = target + (change + temp) * decay;
    // A positive dot product means output lies beyond the target as seen from current.
    if (Vec3::Dot(target - current, output - target) > 0.0f) {
        output = target;
        velocity = Vec3::Zero();
    }
    return output;
}

// The first three columns are the scaled axes after rotation and the fourth is the position, so a
// point is scaled, then rotated, then moved.
Mat4 Mat4::TRS(Vec3 t, Quat r, Vec3 s) {
    Mat4 out;
    Vec3 cx = r * Vec3{s.x, 0, 0};
    Vec3 cy = r * Vec3{0, s.y, 0};
    Vec3 cz = r * Vec3{0, 0, s.z};
    out.m[0][0] = cx.x;
    out.m[0][1] = cx.y;
    out.m[0][2] = cx.z;
    out.m[0][3] = 0;
    out.m[1][0] = cy.x;
    out.m[1][1] = cy.y;
    out.m[1][2] = cy.z;
    out.m[1][3] = 0;
    out.m[2][0] = cz.x;
    out.m[2][1] = cz.y;
    out.m[2][2] = cz.z;
    out.m[2][3] = 0;
    out.m[3][0] = t.x;
    out.m[3][1] = t.y;
    out.m[3][2] = t.z;
    out.m[3][3] = 1;
    return out;
}

Mat4 Mat4::Translate(Vec3 t) {
    return TRS(t, Quat::Identity(), Vec3::One());
}

// Needs nearZ and farZ to differ, and a nonzero aspect.
Mat4 Mat4::Perspective(float fovYDeg, float aspect, float nearZ, float farZ) {
    // Left-handed view space (+z into the screen) to OpenGL clip space.
    Mat4 out;
    float f = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    out.m[0][0] = f / aspect;
    out.m[1][1] = f;
    out.m[2][2] = (farZ + nearZ) / (farZ - nearZ);
    // Copies view z into clip w, so the later divide by w shrinks distant things. Depth runs from
    // -1 to 1: with near 1 and far 3 the z terms are 2 and -3, giving -1/1 at z = 1 and 3/3 at z =
    // 3.
    out.m[2][3] = 1.0f;
    out.m[3][2] = -2.0f * farZ * nearZ / (farZ - nearZ);
    out.m[3][3] = 0.0f;
    return out;
}

// Maps the box to -1..1 on each axis, near to -1 and far to 1. Opposite edges must differ. Entries
// not set here keep their identity values, so w stays 1.
Mat4 Mat4::Orthographic(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 out;
    out.m[0][0] = 2.0f / (right - left);
    out.m[1][1] = 2.0f / (top - bottom);
    out.m[2][2] = 2.0f / (farZ - nearZ);
    out.m[3][0] = -(right + left) / (right - left);
    out.m[3][1] = -(top + bottom) / (top - bottom);
    out.m[3][2] = -(farZ + nearZ) / (farZ - nearZ);
    return out;
}

Mat4 Mat4::LookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Quat r = Quat::LookRotation(target - eye, up);
    // The camera's placement in the world, inverted, takes world points into view space. If eye
    // equals target the rotation is the identity and the view looks along +z.
    return TRS(eye, r, Vec3::One()).AffineInverse();
}

// The product applies o first, then this matrix.
Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 out;
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            out.m[c][r] =
                m[0][r] * o.m[c][0] + m[1][r] * o.m[c][1] + m[2][r] * o.m[c][2] + m[3][r] * o.m[c][3];
    return out;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vec4 Mat4::Multiply(Vec4 v) const {
    return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z + m[3][0] * v.w,
            m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z + m[3][1] * v.w,
            m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z + m[3][2] * v.w,
            m[0][3] * v.x + m[1][3] * v.y + m[2][3] * v.z + m[3][3] * v.w};
}

// Reads only the upper three rows and assumes the bottom one is 0, 0, 0, 1, so it doesn't suit a
// Perspective matrix.
Mat4 Mat4::AffineInverse() const {
    // Inverse of the 3×3 part by cofactors, then the translation.
    float a = m[0][0], b = m[1][0], c = m[2][0];
    float d = m[0][1], e = m[1][1], f = m[2][1];
    float g = m[0][2], h = m[1][2], i = m[2][2];
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    // Expansion along the first row, reusing its cofactors A, B and C.
    float det = a * A + b * B + c * C;
    Mat4 out;
    if (std::fabs(det) < 1e-20f) return out;  // degenerate (zero scale): identity is the least harmful answer
    float inv = 1.0f / det;
    float r00 = A * inv, r01 = -(b * i - c * h) * inv, r02 = (b * f - c * e) * inv;
    float r10 = B * inv, r11 = (a * i - c * g) * inv, r12 = -(a * f - c * d) * inv;
    float r20 = C * inv, r21 = -(a * h - b * g) * inv, r22 = (a * e - b * d) * inv;
    out.m[0][0] = r00;
    out.m[1][0] = r01;
    out.m[2][0] = r02;
    out.m[0][1] = r10;
    out.m[1][1] = r11;
    out.m[2][1] = r12;
    out.m[0][2] = r20;
    out.m[1][2] = r21;
    out.m[2][2] = r22;
    Vec3 t = Translation();
    // Undoing p' = M p + t needs -(inverse of M) t. For x' = 2x + 6 the inverse is 0.5x' - 3.
    out.m[3][0] = -(r00 * t.x + r01 * t.y + r02 * t.z);
    out.m[3][1] = -(r10 * t.x + r11 * t.y + r12 * t.z);
    out.m[3][2] = -(r20 * t.x + r21 * t.y + r22 * t.z);
    return out;
}

namespace Mathf {

// Uses floor rather than fmod so negative input wraps upward: Repeat(-30, 360) is 330. Rounding
// can make the result equal length for a tiny negative t.
float Repeat(float t, float length) {
    if (length <= 0) return 0;
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a double-length cycle into a triangle wave: with length 3, t = 4 gives 3 - |4 - 3| = 2.
float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// The result lies in (-180, 180]: 350 to 10 gives 20, 10 to 350 gives -20, and an exact half turn
// counts as positive.
float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// The result isn't wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    // Within reach, returns target as given, so going from 350 to 10 can end on 10 rather than
    // 370.
    if (-maxDelta < delta && delta < maxDelta) return target;
    return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The curve 3t² - 2t³ is flat at both ends; t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Same steps as Vec3::SmoothDamp on one number. From 0 to 10 at rest, with smoothTime 1 and
// deltaTime 0.1, decay is about 0.819, output about 0.17 and velocity about 3.28.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    if (deltaTime <= 0) return current;
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never pass the target: a spring that would overshoot lands on it and stops.
    if ((target - current > 0.0f) == (output > target)) {
        output = target;
        velocity = 0;
    }
    return output;
}

double RoundHalfEven(double v) {
    // Infinity minus its floor is NaN, so the comparisons below work only for finite values.
    if (!std::isfinite(v)) return v;
    double lower = std::floor(v);
    double diff = v - lower;
    if (diff > 0.5) return lower + 1.0;
    if (diff < 0.5) return lower;
    // An exact half goes to the even neighbour: 2.5 has lower 2 and stays 2, 3.5 has lower 3 and
    // becomes 4.
    return std::fmod(lower, 2.0) == 0.0 ? lower : lower + 1.0;
}

std::int64_t RoundToInt64(double v) {
    // NaN fails both range tests below, so it must be caught before the cast.
    if (std::isnan(v)) return 0;
    double r = RoundHalfEven(v);
    if (r >= 9.2233720368547748e18) return std::numeric_limits<std::int64_t>::max();
    if (r <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

int RoundToInt(double v) {
    // Goes through 64 bits so the clamp sees the true value: 3e9 becomes 2147483647.
    std::int64_t r = RoundToInt64(v);
    return static_cast<int>(
        std::clamp<std::int64_t>(r, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Rounds down for negatives too: -1.5 gives -2, where a bare cast gives -1. Unlike RoundToInt it
// doesn't saturate, so the result must fit in an int.
int FloorToInt(float v) {
    return static_cast<int>(std::floor(v));
}
// Rounds toward positive infinity, -1.5 to -1, with the same range requirement as FloorToInt.
int CeilToInt(float v) {
    return static_cast<int>(std::ceil(v));
}

}  // namespace Mathf
}  // namespace qr
