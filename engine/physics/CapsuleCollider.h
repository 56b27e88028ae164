#pragma once
// A capsule collider: `height` is the full length including both caps, along local axis `direction`
// (0 = x, 1 = y, 2 = z).
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
    ENGINE_COMPONENT(CapsuleCollider)
public:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.f;
    int direction = 1;

    void Reflect(Fields& f) override;
    ShapeKey Key() const override;
    bool BuildShape(Vector3 lossyScale, bool forMovingBody, ColliderShape& out) const override;
};

} // namespace engine
