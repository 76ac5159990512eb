/*
 * Implements the engine's math types: scalar helpers, vectors, quaternions, 4x4 matrices, colours
 * and their text forms. Angles go in and out in degrees and become radians only inside, and much
 * of the quaternion and inverse work runs in double before narrowing to float. Matrices act on
 * column vectors, so in a product the right-hand factor applies first, as it does for quaternions.
 * Degenerate input mostly yields a neutral value such as zero or identity; bad indices and the
 * one-argument FromHex throw instead. Nothing is remembered between calls, so SmoothDamp callers
 * must keep the velocity it updates by reference.
 */
#include "engine/core/Math.h"

#include <climits>
#include <cstdio>
#include <numbers>
#include <ostream>
#include <stdexcept>

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;

// Converting an out-of-range or NaN double to int is undefined behaviour, so those cases are
// settled first: NaN gives 0 and 3e9 gives INT_MAX. What remains is truncated towards zero, so
// -2.7 becomes -2.
int SaturateToInt(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// 3x3 rotation matrix (column vectors) to quaternion, Shepperd's method for stability.
Quaternion QuaternionFromBasis(double m00, double m01, double m02, double m10, double m11, double m12,
                               double m20, double m21, double m22) {
    double x, y, z, w;
    // For a pure rotation the trace equals 4w² - 1. The branches pick a component that is large
    // enough to divide by, which keeps the square root away from zero; the other three then come
    // from sums or differences of mirrored off-diagonal entries.
    double trace = m00 + m11 + m22;
    if (trace > 0) {
        // Here s is 1 / (4w). The identity has trace 3, so s = 0.25 and w = 1, while the
        // differences leave x, y and z at 0.
        double s = 0.5 / std::sqrt(trace + 1.0);
        w = 0.25 / s;
        x = (m21 - m12) * s;
        y = (m02 - m20) * s;
        z = (m10 - m01) * s;
    } else if (m00 > m11 && m00 > m22) {
        // In this and the next two branches s is four times the component being solved. A half
        // turn about x has the diagonal (1, -1, -1): the trace is -1, s = 4, x = 1 and w = 0.
        double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        w = (m21 - m12) / s;
        x = 0.25 * s;
        y = (m01 + m10) / s;
        z = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        w = (m02 - m20) / s;
        x = (m01 + m10) / s;
        y = 0.25 * s;
        z = (m12 + m21) / s;
    } else {
        double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        w = (m10 - m01) / s;
        x = (m02 + m20) / s;
        y = (m12 + m21) / s;
        z = 0.25 * s;
    }
    // Normalising absorbs the small errors of a basis that is not perfectly orthonormal.
    return Quaternion(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z),
                      static_cast<float>(w))
        .normalized();
}

// Maps any finite angle into [0, 360). fmod keeps the sign of its input, so -30 first stays -30
// and the added turn makes it 330.
float WrapDegrees360(double deg) {
    double r = std::fmod(deg, 360.0);
    if (r < 0) r += 360.0;
    float f = static_cast<float>(r);
    // The narrowing to float can round up to a full turn: -1e-9 becomes 359.999999999 as a double
    // and 360 as a float. Folding that to 0 keeps the upper bound exclusive.
    if (f >= 360.0f) f = 0.0f;
    return f;
}

// The buffer holds the longest finite float: 39 integer digits, a sign, a point and the at most 5
// decimals requested in this code.
std::string Fixed(float v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(v));
    return buf;
}

}  // namespace

// ---------------------------------------------------------------- Mathf

float Mathf::Round(float v) {
    // NaN and infinities pass through unchanged, since the fraction computed below would be
    // meaningless for them.
    if (!std::isfinite(v)) return v;
    float f = std::floor(v);
    float diff = v - f;
    float r;
    if (diff > 0.5f) {
        r = f + 1.0f;
    } else if (diff < 0.5f) {
        r = f;
    } else {
        // An exact half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 (floor -3,
        // odd) gives -2.
        r = std::fmod(f, 2.0f) == 0.0f ? f : f + 1.0f;
    }
    // A zero result takes the sign of the input, so -0.3 rounds to -0 rather than +0.
    return r == 0.0f ? std::copysign(0.0f, v) : r;
}

int Mathf::ToInt(double v) {
    return SaturateToInt(v);
}
// Rounds halves to even through Round, then saturates, so 2.5 gives 2 and huge values stop at the
// int limits.
int Mathf::RoundToInt(float v) {
    return SaturateToInt(Round(v));
}
int Mathf::FloorToInt(float v) {
    return SaturateToInt(std::floor(v));
}
int Mathf::CeilToInt(float v) {
    return SaturateToInt(std::ceil(v));
}

// Also works for a descending range: a = 10, b = 0, v = 7.5 gives -2.5 / -10 = 0.25. An empty
// range would divide by zero and returns 0 instead.
float Mathf::InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

// Using floor rather than a truncating remainder keeps negative input in range: Repeat(-1, 3) is
// -1 + 3 = 2. The clamp catches rounding that would land slightly outside the interval.
float Mathf::Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// Folds a sawtooth of period 2 * length into a triangle wave. With length 3, t = 5 lies 2 past the
// peak and gives 3 - 2 = 1.
float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Gives the signed shortest turn, in (-180, 180]. From 350 to 10 the raw difference is -340, which
// Repeat turns into 20; a difference of 200 becomes -160.
float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

// Follows the shorter way round and does not wrap the result: halfway from 350 to 10 is 360, not
// 0.
float Mathf::LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself makes the value arrive exactly instead of oscillating around it.
    // A negative maxDelta fails this test and moves the value away from the target.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The goal is restated next to current so that the step takes the short way. From 350 towards
    // 10 with a step of 5 the goal is 370 and the result 355; the result can therefore leave 0 to
    // 360 until the test above returns the target as given.
    return MoveTowards(current, current + delta, maxDelta);
}

// The tolerance grows with the larger magnitude, about one part in a million, with a tiny absolute
// floor so that values around zero can still match. The comparison is strict.
bool Mathf::Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                        float maxSpeed) {
    // Keeps omega finite when the caller passes a smoothing time of 0 or less.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // A rational approximation of e^-x, the decay of a critically damped spring over this step. At
    // x = 1 it gives 1 / 2.715 = 0.3683, against the exact 0.3679.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance that the spring sees is what enforces maxSpeed. The working target is
    // then moved to match the shortened distance, so the real one has to be kept in originalTo for
    // the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    // For current 0, target 10, velocity 0, smoothTime 1 and deltaTime 0.5: omega is 2, change and
    // temp are both -10, and the output is 10 - 20 * 0.3683, about 2.63, with a new velocity of
    // about 7.37.
    float output = target + (change + temp) * exp;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        // Landing on the target also stops the motion: with output equal to originalTo the stored
        // velocity becomes 0, so the next call starts at rest.
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : 0.0f;
    }
    return output;
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t² - 2t³ has zero slope at both ends, giving a soft start and stop. At t = 0.25
    // it yields 0.1875 - 0.03125 = 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// ---------------------------------------------------------------- Vector2

Vector2 Vector2::normalized() const {
    float mag = magnitude();
    // A vector too short to have a reliable direction becomes zero, so callers can test the result
    // for zero instead of guarding against a division.
    return mag > kEpsilon ? Vector2{x / mag, y / mag} : zero();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 to = target - current;
    float sq = to.sqrMagnitude();
    // The first test prevents dividing by a zero distance below. The sign check matters because
    // squaring would hide a negative maxDelta, which is meant to reach the last line and step away
    // from the target.
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + to / std::sqrt(sq) * maxDelta;
}

float Vector2::Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine just past 1 for parallel vectors, where acos would return NaN;
    // hence the clamp. The result lies between 0 and 180.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector2::SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product supplies the sign: from (1, 0) to (0, 1) it is +1, so the angle is +90,
    // and the reverse order gives -90.
    return Angle(from, to) * Mathf::Sign(from.x * to.y - from.y * to.x);
}

Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
    // Comparing squared lengths spares the square root for vectors already within the limit, which
    // are returned unchanged.
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

float& Vector2::operator[](int i) {
    if (i == 0) return x;
    if (i == 1) return y;
    throw std::out_of_range("Vector2 index " + std::to_string(i));
}

float Vector2::operator[](int i) const {
    // Reuses the bounds check of the non-const overload. The cast is harmless because the
    // reference is only read here.
    return const_cast<Vector2&>(*this)[i];
}

// ---------------------------------------------------------------- Vector3

Vector3 Vector3::normalized() const {
    float mag = magnitude();
    return mag > kEpsilon ? *this / mag : zero();
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 to = target - current;
    float sq = to.sqrMagnitude();
    if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
    return current + to / std::sqrt(sq) * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    // The sign is positive when the turn from from to to is counter-clockwise about axis by the
    // right-hand rule; its size is the unsigned angle, not an angle measured around axis.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    return v.sqrMagnitude() > maxLength * maxLength ? v.normalized() * maxLength : v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = Dot(onNormal, onNormal);
    // A normal of nearly zero length has no direction to project on. The zero returned here makes
    // ProjectOnPlane hand back its input unchanged.
    if (sq < Mathf::Epsilon) return zero();
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

// Turns the direction at constant angular speed and interpolates the length separately. Halfway
// from (2, 0, 0) to (0, 4, 0) the direction has turned 45 degrees and the length is 3, giving
// about (2.12, 2.12, 0).
Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    // A near-zero vector has no direction to rotate, so the blend falls back to a straight line.
    if (la < kEpsilon || lb < kEpsilon) return LerpUnclamped(a, b, t);
    Vector3 da = a / la, db = b / lb;
    float angle = std::acos(Mathf::Clamp(Dot(da, db), -1.0f, 1.0f));
    float length = la + (lb - la) * t;
    // For nearly equal directions the cross product is too small to give an axis; a normalised
    // lerp is indistinguishable at this angle.
    if (angle < 1e-5f) return LerpUnclamped(da, db, t).normalized() * length;
    Vector3 axis = Cross(da, db);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis is a shortest way round.
        axis = Cross(da, right());
        // Needed when da itself lies along the right axis, which makes the first cross product
        // vanish too.
        if (axis.sqrMagnitude() < 1e-12f) axis = Cross(da, up());
    }
    Quaternion rot = Quaternion::AngleAxis(angle * t * Mathf::Rad2Deg, axis);
    return (rot * da) * length;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                            float deltaTime, float maxSpeed) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vector3 change = current - target;
    Vector3 originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    float sq = change.sqrMagnitude();
    // The limit applies to the length of the whole vector, not to each component, so the direction
    // of travel is preserved.
    if (sq > maxChange * maxChange) change = change / std::sqrt(sq) * maxChange;
    target = current - change;
    Vector3 temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * exp;
    Vector3 output = target + (change + temp) * exp;
    // Never overshoot the target.
    if (Dot(originalTo - current, output - originalTo) > 0.0f) {
        // Reached when the output lies beyond the target as seen from the start, that is, when the
        // offset past it points the same way as the offset towards it. As in the scalar version
        // the velocity ends at zero.
        output = originalTo;
        velocity = deltaTime > 0.0f ? (output - originalTo) / deltaTime : zero();
    }
    return output;
}

float& Vector3::operator[](int i) {
    switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        default:
            throw std::out_of_range("Vector3 index " + std::to_string(i));
    }
}

float Vector3::operator[](int i) const {
    return const_cast<Vector3&>(*this)[i];
}

float& Vector4::operator[](int i) {
    switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Vector4 index " + std::to_string(i));
    }
}

float Vector4::operator[](int i) const {
    return const_cast<Vector4&>(*this)[i];
}

// ---------------------------------------------------------------- Quaternion

Quaternion operator*(Quaternion a, Quaternion b) {
    // Hamilton product: a * b rotates by b first and then by a. The order matters, as rotations
    // generally do not commute.
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(Quaternion q, Vector3 v) {
    // v' = v + 2w (u x v) + 2 u x (u x v), u = (x, y, z).
    Vector3 u{q.x, q.y, q.z};
    // This shortcut for q * v * inverse(q) holds only for a unit quaternion; other lengths would
    // distort the vector.
    Vector3 t = 2.0f * Vector3::Cross(u, v);
    return v + q.w * t + Vector3::Cross(u, t);
}

// The rotation about z applies first, then x, then y. Dividing by 360 instead of 180 converts to
// radians and halves the angle in one step, as quaternions store half angles.
Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    double hx = xDeg * (kPi / 360.0), hy = yDeg * (kPi / 360.0), hz = zDeg * (kPi / 360.0);
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    // qY * qX * qZ expanded.
    double x = cy * sx * cz + sy * cx * sz;
    double y = sy * cx * cz - cy * sx * sz;
    double z = cy * cx * sz - sy * sx * cz;
    double w = cy * cx * cz + sy * sx * sz;
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w)};
}

Vector3 Quaternion::eulerAngles() const {
    Quaternion n = normalized();
    double x = n.x, y = n.y, z = n.z, w = n.w;
    // Rotation matrix entries of R = Ry * Rx * Rz:
    // m12 = -sin(pitch), m02 = sin(yaw)cos(pitch), m22 = cos(yaw)cos(pitch),
    // m10 = cos(pitch)sin(roll), m11 = cos(pitch)cos(roll).
    double m02 = 2 * (x * z + w * y), m22 = 1 - 2 * (x * x + y * y);
    double m12 = 2 * (y * z - w * x);
    double m10 = 2 * (x * y + w * z), m11 = 1 - 2 * (x * x + z * z);
    double m00 = 1 - 2 * (y * y + z * z), m20 = 2 * (x * z - w * y);
    double cosPitch = std::sqrt(m02 * m02 + m22 * m22);
    // With a non-negative cosine the pitch stays within -90 to 90 degrees, which after wrapping
    // reads as 0 to 90 or 270 to just under 360: a pitch of -30 is reported as 330.
    double pitch = std::atan2(-m12, cosPitch);
    // At the poles yaw and roll turn about the same axis and a float rotation cannot tell them apart:
    // roll is then 0 and yaw carries both.
    double roll = cosPitch < 1e-5 ? 0.0 : std::atan2(m10, m11);
    double yaw;
    if (cosPitch > 0.5) {
        yaw = std::atan2(m02, m22);
    } else {
        // Near the poles m02 and m22 vanish; solve yaw from m00 = cy cz + sy sx sz, m20 = cy sx sz - sy cz
        // instead, which stays well conditioned and matches whatever roll was found.
        double a = std::sin(pitch) * std::sin(roll), cz = std::cos(roll);
        // Substituting the two matrix entries, the arguments reduce to sin(yaw) * k and cos(yaw) *
        // k with k = a² + cz². The factor cancels in atan2, and it cannot vanish here: with
        // cosPitch at most 0.5, k is at least 0.75.
        yaw = std::atan2(a * m00 - cz * m20, cz * m00 + a * m20);
    }
    constexpr double k = 180.0 / kPi;
    return {WrapDegrees360(pitch * k), WrapDegrees360(yaw * k), WrapDegrees360(roll * k)};
}

// The axis may have any length; without a usable direction the result is no rotation. 90 degrees
// about (0, 1, 0) gives about (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 a = axis.normalized();
    if (a.sqrMagnitude() == 0.0f) return identity();
    double half = deg * (kPi / 360.0);
    float s = static_cast<float>(std::sin(half));
    return {a.x * s, a.y * s, a.z * s, static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& deg, Vector3& axis) const {
    Quaternion n = normalized();
    // q and -q are the same rotation, so making w non-negative limits the angle to 180. A turn of
    // 270 degrees about y is thus reported as 90 about -y.
    if (n.w < 0) n = Quaternion(-n.x, -n.y, -n.z, -n.w);
    double s = std::sqrt(static_cast<double>(n.x) * n.x + static_cast<double>(n.y) * n.y +
                         static_cast<double>(n.z) * n.z);
    // atan2 stays accurate for tiny angles, where acos of a w close to 1 would lose most digits.
    deg = static_cast<float>(2.0 * std::atan2(s, static_cast<double>(n.w)) * (180.0 / kPi));
    if (s < 1e-7) {
        // Without a rotation every axis fits, so a fixed unit axis is returned and callers never
        // receive a zero one.
        axis = Vector3::right();
        deg = 0.0f;
    } else {
        axis = Vector3{static_cast<float>(n.x / s), static_cast<float>(n.y / s), static_cast<float>(n.z / s)};
    }
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    // When up is zero or parallel to the view direction it cannot fix the roll, so the shortest
    // turn from the forward axis is used instead.
    if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward(), f);
    r = r.normalized();
    // Already of unit length, since f and r are perpendicular unit vectors. This also makes u the
    // part of up that is perpendicular to f, so up need not be orthogonal to forward.
    Vector3 u = Vector3::Cross(f, r);
    return QuaternionFromBasis(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d >= 1.0f - 1e-7f) return identity();
    if (d <= -1.0f + 1e-7f) {
        // Opposite vectors have a zero cross product and 1 + d near 0, which leaves nothing to
        // normalise below. A half turn about any perpendicular axis works, so one is built from
        // whichever helper axis is not parallel to a.
        Vector3 axis = Vector3::Cross(a, Vector3::right());
        if (axis.sqrMagnitude() < 1e-12f) axis = Vector3::Cross(a, Vector3::up());
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product and 1 + d form an unnormalised quaternion of half the angle, so no
    // trigonometry is needed. From (1, 0, 0) to (0, 1, 0) it is (0, 0, 1, 1), which normalises to
    // 90 degrees about z.
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    double d = Dot(a, b);
    if (d < 0) {
        // Negating one end leaves its rotation unchanged but picks the shorter arc. It also keeps
        // theta at or below 90 degrees, so the division by its sine is governed only by the
        // threshold below.
        b = Quaternion(-b.x, -b.y, -b.z, -b.w);
        d = -d;
    }
    double wa, wb;
    if (d > 0.9995) {
        // Nearly parallel: fall back to normalised lerp to avoid dividing by sin(~0).
        wa = 1.0 - t;
        wb = t;
    } else {
        double theta = std::acos(d < 1.0 ? d : 1.0);
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    Quaternion r(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                 static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w));
    return r.normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    // Same sign flip as in SlerpUnclamped. The components are then blended linearly, so the path
    // is the same arc but the angular speed is not constant.
    if (Dot(a, b) < 0) b = Quaternion(-b.x, -b.y, -b.z, -b.w);
    Quaternion r(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    return r.normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    // Besides avoiding a division by zero, this snaps to the goal once Angle reports 0, whatever
    // maxDegrees is. Otherwise the step is a fraction of the arc: 30 of 90 degrees gives t = 1/3,
    // and a negative maxDegrees turns away from the goal.
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::Inverse(Quaternion q) {
    float n = Dot(q, q);
    if (n == 0.0f) return identity();
    // Dividing the conjugate by the squared length gives the true inverse for quaternions that are
    // not of unit length as well.
    return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = Mathf::Min(std::fabs(Dot(a, b)), 1.0f);
    // The absolute value treats q and -q as equal, so the result lies between 0 and 180. Near a
    // dot product of 1 float noise dominates, so differences below roughly 0.16 degrees count as
    // none.
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::normalized() const {
    double n = std::sqrt(static_cast<double>(Dot(*this, *this)));
    // A quaternion of almost no length carries no rotation, so it becomes identity instead of
    // dividing by zero.
    if (n < 1e-10) return identity();
    return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n),
            static_cast<float>(w / n)};
}

float& Quaternion::operator[](int i) {
    switch (i) {
        case 0:
            return x;
        case 1:
            return y;
        case 2:
            return z;
        case 3:
            return w;
        default:
            throw std::out_of_range("Quaternion index " + std::to_string(i));
    }
}

float Quaternion::operator[](int i) const {
    return const_cast<Quaternion&>(*this)[i];
}

// ---------------------------------------------------------------- Matrix4x4

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
    Matrix4x4 r = identity();
    r(0, 3) = v.x;
    r(1, 3) = v.y;
    r(2, 3) = v.z;
    return r;
}

// Expects a unit quaternion, as the diagonal terms assume x² + y² + z² + w² = 1.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r = identity();
    r(0, 0) = 1 - 2 * (y * y + z * z);
    r(0, 1) = 2 * (x * y - w * z);
    r(0, 2) = 2 * (x * z + w * y);
    r(1, 0) = 2 * (x * y + w * z);
    r(1, 1) = 1 - 2 * (x * x + z * z);
    r(1, 2) = 2 * (y * z - w * x);
    r(2, 0) = 2 * (x * z - w * y);
    r(2, 1) = 2 * (y * z + w * x);
    r(2, 2) = 1 - 2 * (x * x + y * y);
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
    Matrix4x4 r;
    r(0, 0) = v.x;
    r(1, 1) = v.y;
    r(2, 2) = v.z;
    r(3, 3) = 1.0f;
    return r;
}

// Builds Translate * Rotate * Scale directly: scaling on the right multiplies whole columns, and
// the translation fills the last one. A point is therefore scaled, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion rot, Vector3 scale) {
    Matrix4x4 r = Rotate(rot);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= scale.x;
        r(row, 1) *= scale.y;
        r(row, 2) *= scale.z;
    }
    r(0, 3) = pos.x;
    r(1, 3) = pos.y;
    r(2, 3) = pos.z;
    return r;
}

// Maps visible depth to -1..1 for an eye that looks down -z. With near 1 and far 3 the depth row
// is (-2, -3): z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1. The two planes must differ and
// aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = -(zFar + zNear) / (zFar - zNear);
    r(2, 3) = -(2.0f * zFar * zNear) / (zFar - zNear);
    r(3, 2) = -1.0f;
    return r;
}

// Maps the box to -1..1 on every axis, with w staying 1. With near 1 and far 3, z = -1 goes to -1
// and z = -3 to 1, matching the depth convention of Perspective.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    Matrix4x4 r = identity();
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 eye, Vector3 target, Vector3 up) {
    Quaternion rot = Quaternion::LookRotation(target - eye, up);
    // Inverse of a rigid TRS: rotate by the inverse, then translate by -inverse(rot) * eye.
    Quaternion inv = Quaternion::Inverse(rot);
    Matrix4x4 view = Rotate(inv);
    // The translation must be in place before the z row is mirrored, because the loop below
    // negates that row's translation as well.
    Vector3 t = -(inv * eye);
    view(0, 3) = t.x;
    view(1, 3) = t.y;
    view(2, 3) = t.z;
    // Mirror z: the engine's forward is +z, OpenGL's eye looks down -z.
    for (int c = 0; c < 4; ++c) view(2, c) = -view(2, c);
    return view;
}

float Matrix4x4::determinant() const {
    const float* a = m;
    float b00 = a[0] * a[5] - a[1] * a[4], b01 = a[0] * a[6] - a[2] * a[4], b02 = a[0] * a[7] - a[3] * a[4];
    float b03 = a[1] * a[6] - a[2] * a[5], b04 = a[1] * a[7] - a[3] * a[5], b05 = a[2] * a[7] - a[3] * a[6];
    float b06 = a[8] * a[13] - a[9] * a[12], b07 = a[8] * a[14] - a[10] * a[12],
          b08 = a[8] * a[15] - a[11] * a[12];
    float b09 = a[9] * a[14] - a[10] * a[13], b10 = a[9] * a[15] - a[11] * a[13],
          b11 = a[10] * a[15] - a[11] * a[14];
    // Combines 2x2 minors of the first eight elements with the complementary minors of the last
    // eight. A transposed matrix has the same determinant, so the storage order does not matter.
    return b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
}

Matrix4x4 Matrix4x4::inverse() const {
    // Cofactor expansion over 2x2 sub-determinants; the formula is layout-agnostic since
    // inverse(transpose(A)) == transpose(inverse(A)).
    const float* a = m;
    double b00 = double(a[0]) * a[5] - double(a[1]) * a[4], b01 = double(a[0]) * a[6] - double(a[2]) * a[4];
    double b02 = double(a[0]) * a[7] - double(a[3]) * a[4], b03 = double(a[1]) * a[6] - double(a[2]) * a[5];
    double b04 = double(a[1]) * a[7] - double(a[3]) * a[5], b05 = double(a[2]) * a[7] - double(a[3]) * a[6];
    double b06 = double(a[8]) * a[13] - double(a[9]) * a[12],
           b07 = double(a[8]) * a[14] - double(a[10]) * a[12];
    double b08 = double(a[8]) * a[15] - double(a[11]) * a[12],
           b09 = double(a[9]) * a[14] - double(a[10]) * a[13];
    double b10 = double(a[9]) * a[15] - double(a[11]) * a[13],
           b11 = double(a[10]) * a[15] - double(a[11]) * a[14];
    double det = b00 * b11 - b01 * b10 + b02 * b09 + b03 * b08 - b04 * b07 + b05 * b06;
    // A matrix without an inverse yields the all-zero matrix, not an error, so callers that may
    // pass one have to test for it. Only an exact zero or a non-finite determinant is caught;
    // nearly singular input gives very large entries.
    if (det == 0.0 || !std::isfinite(det)) return zero();
    double id = 1.0 / det;
    double o[16] = {
        a[5] * b11 - a[6] * b10 + a[7] * b09,    a[2] * b10 - a[1] * b11 - a[3] * b09,
        a[13] * b05 - a[14] * b04 + a[15] * b03, a[10] * b04 - a[9] * b05 - a[11] * b03,
        a[6] * b08 - a[4] * b11 - a[7] * b07,    a[0] * b11 - a[2] * b08 + a[3] * b07,
        a[14] * b02 - a[12] * b05 - a[15] * b01, a[8] * b05 - a[10] * b02 + a[11] * b01,
        a[4] * b10 - a[5] * b08 + a[7] * b06,    a[1] * b08 - a[0] * b10 - a[3] * b06,
        a[12] * b04 - a[13] * b02 + a[15] * b00, a[9] * b02 - a[8] * b04 - a[11] * b00,
        a[5] * b07 - a[4] * b09 - a[6] * b06,    a[0] * b09 - a[1] * b07 + a[2] * b06,
        a[13] * b01 - a[12] * b03 - a[14] * b00, a[8] * b03 - a[9] * b01 + a[10] * b00,
    };
    Matrix4x4 r;
    for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(o[i] * id);
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
    return r;
}

Vector4 Matrix4x4::GetColumn(int c) const {
    return {(*this)(0, c), (*this)(1, c), (*this)(2, c), (*this)(3, c)};
}
Vector4 Matrix4x4::GetRow(int r) const {
    return {(*this)(r, 0), (*this)(r, 1), (*this)(r, 2), (*this)(r, 3)};
}

void Matrix4x4::SetColumn(int c, Vector4 v) {
    for (int r = 0; r < 4; ++r) (*this)(r, c) = v[r];
}

void Matrix4x4::SetRow(int r, Vector4 v) {
    for (int c = 0; c < 4; ++c) (*this)(r, c) = v[c];
}

// Measures the length of each of the first three columns, stored contiguously in m. Lengths carry
// no sign, so a scale of -2 is reported as 2.
Vector3 Matrix4x4::lossyScale() const {
    return {Vector3{m[0], m[1], m[2]}.magnitude(), Vector3{m[4], m[5], m[6]}.magnitude(),
            Vector3{m[8], m[9], m[10]}.magnitude()};
}

Quaternion Matrix4x4::rotation() const {
    Vector3 s = lossyScale();
    // A collapsed axis has no direction left and would divide by zero below, so the rotation is
    // reported as identity.
    if (s.x == 0.0f || s.y == 0.0f || s.z == 0.0f) return Quaternion::identity();
    // Divides each column by its own length, removing the scale so that the basis handed on has
    // unit axes.
    auto e = [&](int r, int c) { return static_cast<double>((*this)(r, c)) / s[c]; };
    return QuaternionFromBasis(e(0, 0), e(0, 1), e(0, 2), e(1, 0), e(1, 1), e(1, 2), e(2, 0), e(2, 1),
                               e(2, 2));
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    const Matrix4x4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // The perspective divide, needed for projection matrices. For matrices whose last row is (0,
    // 0, 0, 1), w is 1 and MultiplyPoint3x4 gives the same result without it.
    w = 1.0f / w;
    return {x * w, y * w, z * w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, as suits directions and offsets; rotation and scale still
// apply.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a(row, k) * b(k, col);
            r(row, col) = s;
        }
    return r;
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    Vector4 r;
    for (int row = 0; row < 4; ++row)
        r[row] = a(row, 0) * v.x + a(row, 1) * v.y + a(row, 2) * v.z + a(row, 3) * v.w;
    return r;
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // Exact comparison without tolerance: matrices that differ by rounding are unequal, and one
    // containing NaN does not even equal itself.
    for (int i = 0; i < 16; ++i)
        if (a.m[i] != b.m[i]) return false;
    return true;
}

// ---------------------------------------------------------------- Color

Color Color::Lerp(Color x, Color y, float t) {
    return LerpUnclamped(x, y, Mathf::Clamp01(t));
}

// Accepts 3, 4, 6 or 8 hex digits after at most one leading '#'; any other length, including empty
// input, gives nullopt.
std::optional<Color> Color::FromHexOpt(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    // Checking every character up front means the conversions below never see the -1 marker.
    for (char c : hex)
        if (nibble(c) < 0) return std::nullopt;
    // Alpha starts at 1, so the forms without alpha digits come out opaque.
    float ch[4] = {1, 1, 1, 1};
    if (hex.size() == 3 || hex.size() == 4) {
        // Multiplying by 17 doubles the digit, as in CSS shorthand: 8 becomes 0x88 = 136 and F
        // becomes 255, so "#F80" reads like "#FF8800".
        for (size_t i = 0; i < hex.size(); ++i) ch[i] = static_cast<float>(nibble(hex[i]) * 17) / 255.0f;
    } else if (hex.size() == 6 || hex.size() == 8) {
        for (size_t i = 0; i < hex.size() / 2; ++i)
            ch[i] = static_cast<float>(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1])) / 255.0f;
    } else {
        return std::nullopt;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

bool Color::FromHex(std::string_view hex, Color& out) {
    auto c = FromHexOpt(hex);
    // On failure out keeps its previous value, so a caller can preset a default.
    if (c) out = *c;
    return c.has_value();
}

Color Color::FromHex(std::string_view hex) {
    auto c = FromHexOpt(hex);
    if (!c) throw std::invalid_argument("not a hex colour: '" + std::string(hex) + "'");
    return *c;
}

std::string Color::ToHex() const {
    char buf[16];
    // Clamping keeps each channel to two digits, which ToHexRGB relies on when it cuts off alpha.
    // Halves round to even: 0.5 gives 127.5, then 128, printed as 80.
    auto byte = [](float v) { return Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f); };
    std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

std::string Color::ToHexRGB() const {
    return ToHex().substr(0, 6);
}

// ---------------------------------------------------------------- text

std::string ToString(const Vector2& v) {
    return "(" + Fixed(v.x, 2) + ", " + Fixed(v.y, 2) + ")";
}

std::string ToString(const Vector3& v) {
    return "(" + Fixed(v.x, 2) + ", " + Fixed(v.y, 2) + ", " + Fixed(v.z, 2) + ")";
}

std::string ToString(const Quaternion& q) {
    return "(" + Fixed(q.x, 5) + ", " + Fixed(q.y, 5) + ", " + Fixed(q.z, 5) + ", " + Fixed(q.w, 5) + ")";
}

std::string ToString(const Color& c) {
    return "RGBA(" + Fixed(c.r, 3) + ", " + Fixed(c.g, 3) + ", " + Fixed(c.b, 3) + ", " + Fixed(c.a, 3) + ")";
}

std::string ToString(const Rect& r) {
    return "(x:" + Fixed(r.x, 2) + ", y:" + Fixed(r.y, 2) + ", width:" + Fixed(r.width, 2) +
           ", height:" + Fixed(r.height, 2) + ")";
}

std::ostream& operator<<(std::ostream& os, const Vector2& v) {
    return os << ToString(v);
}
std::ostream& operator<<(std::ostream& os, const Vector3& v) {
    return os << ToString(v);
}
std::ostream& operator<<(std::ostream& os, const Vector4& v) {
    return os << "(" << Fixed(v.x, 2) << ", " << Fixed(v.y, 2) << ", " << Fixed(v.z, 2) << ", "
              << Fixed(v.w, 2) << ")";
}
std::ostream& operator<<(std::ostream& os, const Quaternion& q) {
    return os << ToString(q);
}
std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << ToString(c);
}
std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << ToString(r);
}

// Prints row by row, with tabs between columns and one pair of brackets around the whole; no
// newline follows the last row.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m) {
    for (int r = 0; r < 4; ++r) {
        os << (r == 0 ? "[" : " ");
        for (int c = 0; c < 4; ++c) os << Fixed(m(r, c), 5) << (c < 3 ? "\t" : "");
        os << (r == 3 ? "]" : "\n");
    }
    return os;
}

}  // namespace engine
