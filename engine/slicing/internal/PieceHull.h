#pragma once
// The last stage of a cut: the convex hull of a piece, for its collider, from at most
// MeshSlicer::MAX_HULL_POINTS of its vertices.
#include "engine/slicing/QuickHull.h"
#include "engine/slicing/internal/SliceWork.h"

#include <cstdint>
#include <vector>

namespace engine::slicing {

class PieceHull {
public:
    // The hull of piece k's vertices before its cap (the cap's are copies of outline points). Reads
    // the piece's bounds, which must be set.
    void Build(const SliceWork& w, int k, ConvexHull& hull);

private:
    void PickPerCell(const Vector3* vs, uint32_t count, const Bounds& b);

    QuickHull quickHull;
    std::vector<Vector3> hullInput;
    std::vector<uint64_t> cellKey; // four tables of, per cell, its farthest vertex's distance and index (0: empty)
    std::vector<uint32_t> vertexCell;
    std::vector<float> vertexDist;
};

} // namespace engine::slicing
