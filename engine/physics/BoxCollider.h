#pragma once
// A box collider, in the object's local space.
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
    ENGINE_COMPONENT(BoxCollider)
public:
    Vector3 center;
    Vector3 size{1.f, 1.f, 1.f};

    void Reflect(Fields& f) override;
    ShapeKey Key() const override;
    bool BuildShape(Vector3 lossyScale, bool forMovingBody, ColliderShape& out) const override;
};

} // namespace engine
