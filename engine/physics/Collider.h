#pragma once
// The shape of an object for collisions, triggers and queries. A collider belongs to the rigid body on
// its object or on its nearest ancestor that has one; without such a body it is static (it still
// follows its transform when moved). Its size follows the object's world scale.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/math/Geometry.h"

#include <cstdint>
#include <memory>

namespace engine {

class Rigidbody;
struct ColliderState;
struct ColliderShape;

class Collider : public Component {
    ENGINE_COMPONENT(Collider)
public:
    // Reports overlaps through OnTriggerEnter/OnTriggerExit instead of colliding.
    bool isTrigger = false;

    Collider();
    ~Collider() override;
    void Reflect(Fields& f) override;

    // The body this collider belongs to, or null for a static collider.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the collider (at its transform when it has no shape in the world).
    Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

    // Values that decide the shape; a change rebuilds it at the next step.
    struct ShapeKey {
        float v[8] = {};
        const void* ptr = nullptr;
        uint64_t version = 0;
        bool operator==(const ShapeKey&) const = default;
    };
    virtual ShapeKey Key() const = 0;
    // Builds the shape for an object of this world scale; false when there is none (no mesh).
    virtual bool BuildShape(Vector3 lossyScale, bool forMovingBody, ColliderShape& out) const = 0;

    // Internal: the simulation state, owned here and run by the physics system.
    std::unique_ptr<ColliderState> state;
};

} // namespace engine
