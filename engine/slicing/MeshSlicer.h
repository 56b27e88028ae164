#pragma once
// Cuts a triangle mesh by a plane into two closed, capped pieces.
//
// The plane is given in the mesh's own space. Vertices within a tolerance relative to the mesh's
// size count as lying on the plane, so nothing thinner than that is ever created. Crossing points
// are shared by the triangles on both sides of the source edge they lie on; the cut outline is
// chained into loops, outer loops and holes are told apart by their winding and nested, and each
// outer loop with its holes is triangulated exactly (concave and ring-shaped sections included).
// The cap of each piece faces away from it and lands in one sub-mesh, rendered with the
// cross-section material; a piece cut again keeps its cap sub-mesh instead of adding another.
//
// A slicer keeps its working buffers between calls; one per thread.
#include "engine/math/Geometry.h"
#include "engine/geometry/Mesh.h"
#include "engine/slicing/SlicedHull.h"

#include <memory>
#include <optional>

namespace engine {

class MeshSlicer {
public:
    MeshSlicer();
    ~MeshSlicer();
    MeshSlicer(const MeshSlicer&) = delete;
    MeshSlicer& operator=(const MeshSlicer&) = delete;

    // Cuts `mesh` by `localPlane`. `capSubMesh` names the sub-mesh that already holds cut faces
    // (a piece of an earlier cut), or -1: the cap then becomes a new last sub-mesh. None when the
    // plane misses or only touches the mesh, or the mesh holds non-finite positions.
    std::optional<SlicedHull> Slice(const Mesh& mesh, const Plane& localPlane, int capSubMesh = -1);

    // The same into `out`, reusing its meshes and hulls when nobody else holds them, so repeated
    // cuts allocate nothing once the buffers have grown. False (and `out` unspecified) on a miss.
    bool SliceInto(const Mesh& mesh, const Plane& localPlane, int capSubMesh, SlicedHull& out);

    // Convex hulls of the pieces are built from at most this many of their vertices: all of them
    // for a small piece, otherwise the outermost one in each cell of a 4 x 4 x 4 grid. A convex
    // collider keeps no more corners than this either, and a physics step pays for each.
    static constexpr size_t MAX_HULL_POINTS = 64;
    bool buildConvexHulls = true;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace engine
