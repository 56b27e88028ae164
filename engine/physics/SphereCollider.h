#pragma once
// A sphere collider; its radius follows the largest axis of the object's world scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
    ENGINE_COMPONENT(SphereCollider)
public:
    Vector3 center;
    float radius = 0.5f;

    void Reflect(Fields& f) override;
    ShapeKey Key() const override;
    bool BuildShape(Vector3 lossyScale, bool forMovingBody, ColliderShape& out) const override;
};

} // namespace engine
