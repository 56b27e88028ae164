/*
 * Passes the body, collider and joint component types to TypeRegistry as template arguments in a
 * single call. Collider and Joint themselves are not listed, only the specific kinds. A new
 * physics component type joins this set through its own line here.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes()
{
    TypeRegistry::RegisterComponent<Rigidbody>();
    TypeRegistry::RegisterComponent<BoxCollider>();
    TypeRegistry::RegisterComponent<SphereCollider>();
    TypeRegistry::RegisterComponent<CapsuleCollider>();
    TypeRegistry::RegisterComponent<MeshCollider>();
    TypeRegistry::RegisterComponent<HingeJoint>();
    TypeRegistry::RegisterComponent<ConeTwistJoint>();
}

} // namespace engine
