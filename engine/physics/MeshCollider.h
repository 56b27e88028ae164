#pragma once
// A collider from a mesh. Convex: the hull of the mesh's vertices, reduced to at most MAX_HULL_POINTS
// points (a body needs this to collide while moving). Not convex: the triangles themselves, for static
// scenery only; on a rigid body such a collider is treated as convex.
#include "engine/physics/Collider.h"

#include <memory>

namespace engine {

class Mesh;

class MeshCollider : public Collider {
    ENGINE_COMPONENT(MeshCollider)
public:
    static constexpr int MAX_HULL_POINTS = 64;

    std::shared_ptr<Mesh> sharedMesh;
    bool convex = false;

    void Reflect(Fields& f) override;
    ShapeKey Key() const override;
    bool BuildShape(Vector3 lossyScale, bool forMovingBody, ColliderShape& out) const override;
};

} // namespace engine
