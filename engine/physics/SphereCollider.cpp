/*
 * Turns an authored centre and radius into a Bullet sphere in world units, with the centroid and
 * volume a body needs for its mass.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/internal/PhysicsState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void SphereCollider::Reflect(Fields& f)
{
    Collider::Reflect(f);
    f("center", center);
    f("radius", radius);
}

Collider::ShapeKey SphereCollider::Key() const
{
    ShapeKey k;
    k.v[0] = center.x, k.v[1] = center.y, k.v[2] = center.z;
    k.v[3] = radius;
    return k;
}

bool SphereCollider::BuildShape(Vector3 lossyScale, bool, ColliderShape& out) const
{
    // Scale (1, -3, 2) with radius 0.5 gives r = 1.5; the absolute values keep a mirrored axis
    // from shrinking the sphere.
    float scale = std::max({std::fabs(lossyScale.x), std::fabs(lossyScale.y), std::fabs(lossyScale.z)});
    float r = std::fabs(radius) * scale;
    if (!std::isfinite(r) || !IsFinite(center)) return false;
    out.shape = std::make_unique<btSphereShape>(r);
    out.centroid = ToBt(Vector3::Scale(center, lossyScale));
    out.volume = 4.f / 3.f * kPi * r * r * r;
    return true;
}

} // namespace engine
