#pragma once
// The first stage of a cut: each source vertex's side of the plane, the vertices strictly on one
// side copied to that piece, and every triangle written to the piece it lies in or split along the
// plane, leaving the cut outline as directed edges per piece (SliceWork::segs).
#include "engine/math/Geometry.h"
#include "engine/slicing/internal/SliceWork.h"

namespace engine::slicing {

// Normalises the plane, measures every vertex's distance to it, sets the tolerances and the plane's
// 2D frame. False when the plane misses or only touches the mesh, or a position is not finite.
bool ClassifyVertices(SliceWork& w, const Plane& plane);

// Copies the vertices strictly on each side, in source order, to the front of their piece, and
// measures each piece's bounds over them. Vertices on the plane join a piece when a triangle uses them.
void AssignSideVertices(SliceWork& w);

// Writes every source triangle into the piece(s) it lies in: whole when on one side, split at the
// crossing points otherwise. Fills cuts, geos and segs, and counts each piece's triangles.
void SplitTriangles(SliceWork& w);

} // namespace engine::slicing
