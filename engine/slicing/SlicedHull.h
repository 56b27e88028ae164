#pragma once
// The two capped pieces of a mesh cut by a plane, and the scene objects built from them.
#include "engine/geometry/Mesh.h"
#include "engine/slicing/QuickHull.h"

#include <memory>

namespace engine {

class GameObject;
class Material;

struct SlicedHull {
    MeshPtr upperMesh;  // the piece on the side the plane's normal points to
    MeshPtr lowerMesh;
    int capSubMesh = -1; // the sub-mesh of both pieces that holds the cut faces
    ConvexHull upperConvex; // hull of each piece's vertices, for a convex collider
    ConvexHull lowerConvex;

    // A new scene object showing the upper (lower) piece with the source's placement: same parent,
    // position, rotation and scale, same layer and tag, the source's materials and `crossSection`
    // on the cap (an empty material keeps the one an earlier cut gave). None, with a log line,
    // when the source has no mesh holder.
    GameObject* CreateUpperHull(GameObject* source, std::shared_ptr<Material> crossSection) const;
    GameObject* CreateLowerHull(GameObject* source, std::shared_ptr<Material> crossSection) const;
};

} // namespace engine
