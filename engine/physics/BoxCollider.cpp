/*
 * Turns a centre and size in local space into a Bullet box scaled to the object, and supplies the
 * key whose change triggers a rebuild.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/internal/PhysicsState.h"

#include <cmath>

namespace engine {

void BoxCollider::Reflect(Fields& f)
{
    Collider::Reflect(f);
    f("center", center);
    f("size", size);
}

Collider::ShapeKey BoxCollider::Key() const
{
    ShapeKey k;
    k.v[0] = center.x, k.v[1] = center.y, k.v[2] = center.z;
    k.v[3] = size.x, k.v[4] = size.y, k.v[5] = size.z;
    return k;
}

bool BoxCollider::BuildShape(Vector3 lossyScale, bool, ColliderShape& out) const
{
    Vector3 s = Vector3::Scale(size, lossyScale);
    // Bullet wants positive half extents, so a mirrored scale loses its sign here: size 2 at scale
    // -3 gives 3. The centre below keeps the sign.
    Vector3 half(std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f);
    if (!IsFinite(half) || !IsFinite(center)) return false;
    out.shape = std::make_unique<btBoxShape>(ToBt(half));
    out.centroid = ToBt(Vector3::Scale(center, lossyScale));
    out.volume = 8 * half.x * half.y * half.z;
    return true;
}

} // namespace engine
