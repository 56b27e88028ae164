#pragma once
// What a ray query found: the point and surface normal in world space, and the collider hit.
#include "engine/math/Vector.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;
    Vector3 normal;          // unit length, pointing out of the surface hit
    float distance = 0;      // from the ray's origin along its direction
    Collider* collider = nullptr;

    // The body the collider belongs to, if any.
    Rigidbody* rigidbody() const;
    Transform* transform() const;
};

} // namespace engine
