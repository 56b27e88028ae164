/*
 * Implements the vector, colour, quaternion, matrix and plane operations that are too long for the
 * headers. Degenerate input such as zero-length vectors mostly gets a defined result, a zero
 * vector or the identity, instead of a division by zero. Rotations are built from AngleAxis or
 * from basis vectors and are expected at unit length when applied to vectors. Matrices are stored
 * column by column, the layout glm uses, so inversion, transposition and projections pass through
 * glm by plain memory copies.
 */
#include "engine/math/Geometry.h"
#include "engine/math/Mathf.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <cstdio>
#include <cstring>

namespace engine {

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta)
{
    Vector3 d = target - current;
    float dist = d.Magnitude();
    // Returning the target itself avoids overshoot and lets callers compare for arrival; the zero
    // test guards the division when maxDelta is negative.
    if (dist <= maxDelta || dist == 0.f) return target;
    return current + d / dist * maxDelta;
}

Vector3 Vector3::Project(Vector3 v, Vector3 n)
{
    float sq = n.SqrMagnitude();
    // A near-zero n has no direction to project on; the zero result makes ProjectOnPlane return v
    // unchanged.
    if (sq < 1e-15f) return {};
    return n * (Dot(v, n) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 n) { return v - Project(v, n); }

float Vector3::Angle(Vector3 a, Vector3 b)
{
    double den = std::sqrt(double(a.SqrMagnitude()) * double(b.SqrMagnitude()));
    if (den < 1e-15) return 0.f;
    double c = double(Dot(a, b)) / den;
    // Rounding can push the cosine just past 1, where acos would return NaN.
    c = c < -1 ? -1 : (c > 1 ? 1 : c);
    return float(std::acos(c) * 180.0 / 3.14159265358979323846);
}

// The sign tells on which side of the axis the turn goes: from +z to +x about +y is 90, the
// reverse is -90.
float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    float a = Angle(from, to);
    float s = Dot(axis, Cross(from, to));
    return s < 0 ? -a : a;
}

// Turns the direction and changes the length independently, each by at most its own limit.
Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta)
{
    float curMag = current.Magnitude();
    float tgtMag = target.Magnitude();
    float newMag = Mathf::MoveTowards(curMag, tgtMag, maxMagnitudeDelta);
    // Without a usable direction on both sides there is no angle to turn through, so this moves in
    // a straight line.
    if (curMag <= kEpsilonNormal || tgtMag <= kEpsilonNormal) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 a = current / curMag, b = target / tgtMag;
    float angle = std::acos(Mathf::Clamp(Dot(a, b), -1.f, 1.f));
    if (angle <= maxRadiansDelta || angle < 1e-6f) return b * newMag;
    Vector3 axis = Cross(a, b);
    if (axis.SqrMagnitude() < 1e-12f) {
        // Opposite directions: any perpendicular axis will do.
        axis = Cross(a, std::fabs(a.x) < 0.9f ? Vector3::right() : Vector3::up());
    }
    Quaternion q = Quaternion::AngleAxis(maxRadiansDelta * Rad2Deg, axis.Normalized());
    return (q * a).Normalized() * newMag;
}

// Accepts exactly #RRGGBB or #RRGGBBAA, with alpha 255 when absent. In "#FF8000" the pair 80
// becomes 8 * 16 + 0 = 128, a green of about 0.502. `out` is written only on success.
bool Color::FromHex(const char* text, Color& out)
{
    if (!text || text[0] != '#') return false;
    size_t n = std::strlen(text + 1);
    if (n != 6 && n != 8) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < n / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char c = text[1 + i * 2 + k];
            unsigned d;
            if (c >= '0' && c <= '9') d = unsigned(c - '0');
            else if (c >= 'a' && c <= 'f') d = unsigned(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') d = unsigned(c - 'A' + 10);
            else return false;
            byte = byte * 16 + d;
        }
        v[i] = byte;
    }
    out = {v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f};
    return true;
}

// ---- Quaternion ----

Vector3 Quaternion::operator*(Vector3 v) const
{
    // v' = v + 2w(q x v) + 2 q x (q x v)
    Vector3 q{x, y, z};
    // This shortcut for q v q⁻¹ holds only for a unit quaternion.
    Vector3 t = Vector3::Cross(q, v) * 2.f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::Inverse() const
{
    // Dividing the conjugate by the squared length gives the true inverse for quaternions that are
    // not unit length too.
    float n = x * x + y * y + z * z + w * w;
    if (n <= 0) return identity();
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::Normalized() const
{
    float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n < 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis)
{
    Vector3 a = axis.Normalized();
    if (a == Vector3{}) return identity();
    // Quaternions hold half the angle: 90 degrees about +y gives (0, 0.707, 0, 0.707).
    float h = degrees * Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez)
{
    // The rightmost factor acts first: z, then x, then y. EulerAngles relies on this same order.
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) * AngleAxis(ez, Vector3::forward());
}

static float Wrap360(float deg)
{
    float r = std::fmod(deg, 360.f);
    if (r < 0) r += 360.f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which this brings back to
    // 0.
    if (r >= 360.f) r -= 360.f;
    return r;
}

Vector3 Quaternion::EulerAngles() const
{
    // Rotation matrix of R = Ry * Rx * Rz: R12 = -sin(x), R02/R22 give y, R10/R11 give z.
    Quaternion q = Normalized();
    float r12 = 2.f * (q.y * q.z - q.w * q.x);
    float r02 = 2.f * (q.x * q.z + q.w * q.y);
    float r22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
    float r10 = 2.f * (q.x * q.y + q.w * q.z);
    float r11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
    float r00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
    float r20 = 2.f * (q.x * q.z - q.w * q.y);
    float sx = Mathf::Clamp(-r12, -1.f, 1.f);
    float ax = std::asin(sx);
    float ay, az;
    // Within about 0.26 degrees of straight up or down, y and z turn about the same axis and only
    // their combination is known. All of it goes to y: angles (90, 30, 10) come back as (90, 20,
    // 0).
    if (std::fabs(sx) > 0.99999f) {
        ay = std::atan2(-r20, r00);
        az = 0.f;
    } else {
        ay = std::atan2(r02, r22);
        az = std::atan2(r10, r11);
    }
    return {Wrap360(ax * Rad2Deg), Wrap360(ay * Rad2Deg), Wrap360(az * Rad2Deg)};
}

static Quaternion FromBasis(Vector3 X, Vector3 Y, Vector3 Z)
{
    // Columns X, Y, Z of a rotation matrix.
    float m00 = X.x, m01 = Y.x, m02 = Z.x;
    float m10 = X.y, m11 = Y.y, m12 = Z.y;
    float m20 = X.z, m21 = Y.z, m22 = Z.z;
    float tr = m00 + m11 + m22;
    Quaternion q;
    // Each branch takes the root for a component that is large in that case, so s, four times that
    // component, stays well away from zero. A half turn about y has trace -1 and m11 = 1, giving s
    // = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.f) * 2.f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    Vector3 z = forward.Normalized();
    if (z == Vector3{}) return identity();
    Vector3 xAxis = Vector3::Cross(up, z);
    if (xAxis.SqrMagnitude() < 1e-12f) {
        // Up parallel to forward: rotate +z onto forward by the shortest arc.
        return FromToRotation(Vector3::forward(), z);
    }
    xAxis = xAxis.Normalized();
    // Recomputed from the two perpendicular unit axes, so an `up` that leans towards `forward`
    // still yields a proper rotation.
    Vector3 y = Vector3::Cross(z, xAxis);
    return FromBasis(xAxis, y, z);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    Vector3 a = from.Normalized(), b = to.Normalized();
    if (a == Vector3{} || b == Vector3{}) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    // For opposite vectors the formula below would give a zero quaternion, so this makes a half
    // turn about an axis perpendicular to a.
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.SqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    // The cross product has length sin θ and w is 1 + cos θ; normalising these gives the sine and
    // cosine of half the angle.
    return Quaternion{c.x, c.y, c.z, 1.f + d}.Normalized();
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    // q and -q are the same rotation; flipping one keeps the blend on the shorter way round.
    if (Dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t}
        .Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) { b = {-b.x, -b.y, -b.z, -b.w}; d = -d; }
    // For nearly equal rotations sin(th) approaches zero and the weights below would lose
    // precision.
    if (d > 0.9995f) return Lerp(a, b, t);
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return Quaternion{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb}.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    // The absolute value treats q and -q as equal, so the result lies between 0 and 180 degrees.
    float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
    if (d > 1.f) d = 1.f;
    return d > 0.999999f ? 0.f : std::acos(d) * 2.f * Rad2Deg;
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
{
    float angle = Angle(from, to);
    if (angle == 0.f) return to;
    // Rotations 90 degrees apart with a limit of 30 give t = 1/3. Angle's zero is handled above,
    // so the division is sound.
    return Slerp(from, to, std::min(1.f, maxDegreesDelta / angle));
}

// ---- Matrix4x4 ----

static glm::mat4 ToGlm(const Matrix4x4& a)
{
    glm::mat4 g;
    std::memcpy(glm::value_ptr(g), a.m, sizeof a.m);
    return g;
}

static Matrix4x4 FromGlm(const glm::mat4& g)
{
    Matrix4x4 a;
    std::memcpy(a.m, glm::value_ptr(g), sizeof a.m);
    return a;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0;
            // Row rr of this matrix times column c of the other, so in a * b applied to a vector,
            // b acts first.
            for (int k = 0; k < 4; ++k) s += At(rr, k) * o.At(k, c);
            r.At(rr, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const
{
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z + At(0, 3) * v.w,
            At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z + At(1, 3) * v.w,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z + At(2, 3) * v.w,
            At(3, 0) * v.x + At(3, 1) * v.y + At(3, 2) * v.z + At(3, 3) * v.w};
}

// Divides by w, as projection matrices need; with w = 0 the undivided coordinates are returned.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    Vector4 r = *this * Vector4(p, 1.f);
    if (r.w == 0.f) return r.xyz();
    return r.xyz() / r.w;
}

// Skips the divide by w, so it fits matrices whose last row is (0, 0, 0, 1), such as those from
// TRS.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const { return (*this * Vector4(p, 1.f)).xyz(); }
// With w = 0 the translation column drops out, while rotation and scale still apply.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const { return (*this * Vector4(v, 0.f)).xyz(); }
Matrix4x4 Matrix4x4::Inverse() const { return FromGlm(glm::inverse(ToGlm(*this))); }
Matrix4x4 Matrix4x4::Transposed() const { return FromGlm(glm::transpose(ToGlm(*this))); }

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s)
{
    // The columns are the scaled axes after rotation, so a point is scaled first, then rotated,
    // then moved.
    Vector3 X = q * Vector3(s.x, 0, 0), Y = q * Vector3(0, s.y, 0), Z = q * Vector3(0, 0, s.z);
    Matrix4x4 r;
    r.m[0] = X.x; r.m[1] = X.y; r.m[2] = X.z; r.m[3] = 0;
    r.m[4] = Y.x; r.m[5] = Y.y; r.m[6] = Y.z; r.m[7] = 0;
    r.m[8] = Z.x; r.m[9] = Z.y; r.m[10] = Z.z; r.m[11] = 0;
    r.m[12] = t.x; r.m[13] = t.y; r.m[14] = t.z; r.m[15] = 1;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDegrees, float aspect, float zNear, float zFar)
{
    // The view space looks along +z; clip z runs -1..1 from near to far with w = z.
    return FromGlm(glm::perspectiveLH_NO(glm::radians(fovYDegrees), aspect, zNear, zFar));
}

Matrix4x4 Matrix4x4::Ortho(float l, float r, float b, float t, float n, float f)
{
    // Maps depth n..f to -1..1, the same clip range as Perspective.
    return FromGlm(glm::orthoLH_NO(l, r, b, t, n, f));
}

// Solves dot(origin + t * direction, normal) + distance = 0 for t. From (0, 5, 0) straight down
// onto y = 0, vdot is -1 and ndot is -5, so enter is 5. A plane behind the ray leaves a negative
// enter and returns false, and so does a ray that starts on the plane, with enter at 0.
bool Plane::Raycast(const Ray& ray, float& enter) const
{
    float vdot = Vector3::Dot(ray.direction, normal);
    float ndot = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(vdot) < 1e-12f) { enter = 0; return false; }
    enter = ndot / vdot;
    return enter > 0;
}

} // namespace engine
