/*
 * Builds a Bullet capsule along one of three local axes from a radius, a full height and the
 * object's scale, and supplies the key that tells when to rebuild it.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CapsuleCollider::Reflect(Fields& f)
{
    Collider::Reflect(f);
    f("center", center);
    f("radius", radius);
    f("height", height);
    f("direction", direction);
}

Collider::ShapeKey CapsuleCollider::Key() const
{
    ShapeKey k;
    k.v[0] = center.x, k.v[1] = center.y, k.v[2] = center.z;
    k.v[3] = radius, k.v[4] = height, k.v[5] = float(direction);
    return k;
}

bool CapsuleCollider::BuildShape(Vector3 lossyScale, bool, ColliderShape& out) const
{
    int axis = std::clamp(direction, 0, 2);
    Vector3 s(std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z));
    // The cross-section must stay round, so the larger of the two scales across the axis sets the
    // radius.
    float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    float r = std::fabs(radius) * across;
    float length = std::fabs(height) * s[axis];
    // Bullet takes the length between the cap centres: height 2 and radius 0.5 at scale 1 leave 1.
    // A height under two radii gives 0, which is a sphere.
    float cylinder = std::max(0.f, length - 2 * r);
    if (!std::isfinite(r) || !std::isfinite(cylinder) || !IsFinite(center)) return false;
    if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
    else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
    else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
    out.centroid = ToBt(Vector3::Scale(center, lossyScale));
    out.volume = kPi * r * r * cylinder + 4.f / 3.f * kPi * r * r * r;
    return true;
}

} // namespace engine
