#pragma once
// The third stage of a cut: each outer loop with its holes triangulated into the piece's cap
// sub-mesh, on vertices of the cap's own (copies of outline points, with the cap's normal and
// planar texture coordinates), and the upper cap made from the lower one where the two match.
#include "engine/slicing/PolygonTriangulator.h"
#include "engine/slicing/internal/OutlineLoops.h"
#include "engine/slicing/internal/SliceWork.h"
#include "engine/slicing/internal/SweepTriangulator.h"

#include <cstdint>
#include <vector>

namespace engine::slicing {

class CapBuilder {
public:
    // Appends piece k's cap to its sub-mesh capIndex from `loops` (built for the same piece), and
    // sets w.capStart[k] to where the cap's vertices begin.
    void Build(SliceWork& w, const OutlineLoops& loops, int k, int capIndex);

    // The upper cap from the lower one just built: the same triangles wound the other way, on
    // vertices of their own (normal and texture coordinates as the upper cap's frame gives them).
    void Mirror(SliceWork& w, int capIndex);

private:
    void Triangulate(const SliceWork& w, const OutlineLoops& loops, size_t outer, bool orphan);
    void EmitShared(SliceWork& w, int k, std::vector<uint32_t>& cap);
    void EmitOrphan(SliceWork& w, int k, std::vector<uint32_t>& cap);
    Vector2 CapUv(double u, double v) const;

    PolygonTriangulator triangulator;
    SweepTriangulator sweep; // for outlines with many holes; the ear clipper takes what it gives up
    std::vector<Point2d> ringPts;
    std::vector<uint32_t> ringStarts, ringGeo, capTris;
    std::vector<uint32_t> pointVerts; // per ring point, its cap vertex once a triangle has used it
    Vector3 capNormal;
    float uvScale = 1;
    // The lower cap as built: where its triangles and vertices start, and each vertex's point
    // (orphan-cap vertices face the other way).
    struct CapCorner {
        uint32_t geo;
        bool orphan;
    };
    std::vector<CapCorner> capCorners;
    size_t capTriBegin = 0;
    uint32_t capVertexBegin = 0;
};

} // namespace engine::slicing
