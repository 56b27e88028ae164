#pragma once
// Triangulates a planar polygon with holes by ear clipping, holes joined to the outer boundary by
// bridges. Every input vertex is used and every boundary edge ends up in exactly one triangle, so a
// cap built from the result closes a cut surface without T-junctions (collinear vertices are kept,
// never filtered out). Buffers are reused between calls.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct Point2d {
    double x = 0, y = 0;
};

class PolygonTriangulator {
public:
    // `points` holds the rings one after another; ring r spans [ringStarts[r], ringStarts[r + 1])
    // (the last one runs to pointCount). Ring 0 is the outer boundary, counter-clockwise; the
    // others are holes inside it, clockwise. Appends counter-clockwise triangles as indices into
    // `points` to `triangles`. A vertex closer than `flatTolerance` to the line through its
    // neighbours counts as flat: it is never clipped alone, so no sliver thinner than that appears
    // (pass the noise level of the coordinates). `ids`, when given, names the vertex behind each
    // point: rings that touch share a vertex there, and the outline may then double back on itself
    // through it, which needs no triangle.
    void Triangulate(const Point2d* points, size_t pointCount, const uint32_t* ringStarts, size_t ringCount,
                     std::vector<uint32_t>& triangles, double flatTolerance = 0, const uint32_t* ids = nullptr);

private:
    struct Node {
        double x, y;
        uint32_t i;      // index into the caller's points
        uint32_t id;     // the vertex behind it
        uint32_t prev, next;
        uint32_t ring;   // sub-polygon this node belongs to (splits make new ones)
        bool removed;
    };

    uint32_t AddNode(uint32_t i, uint32_t id, double x, double y);
    uint32_t LinkRing(const Point2d* points, const uint32_t* ids, uint32_t begin, uint32_t end);
    uint32_t Leftmost(uint32_t start) const;
    uint32_t EliminateHole(uint32_t hole, uint32_t outer);
    uint32_t FindHoleBridge(uint32_t hole, uint32_t outer) const;
    uint32_t SplitPolygon(uint32_t a, uint32_t b);
    void RemoveNode(uint32_t n);

    void ClipRing(uint32_t start, std::vector<uint32_t>& triangles);
    bool IsEar(uint32_t ear);
    bool FindSplit(uint32_t start, uint32_t& a, uint32_t& b) const;
    bool IsValidDiagonal(uint32_t a, uint32_t b) const;
    bool IntersectsPolygon(uint32_t a, uint32_t b) const;
    bool LocallyInside(uint32_t a, uint32_t b) const;
    bool MiddleInside(uint32_t a, uint32_t b) const;
    bool SectorContainsSector(uint32_t m, uint32_t p) const;
    double Orient(uint32_t p, uint32_t q, uint32_t r) const;
    // Clearly convex: a left turn by more than the flat tolerance.
    bool Convex(uint32_t p, uint32_t q, uint32_t r) const;
    void Relabel(uint32_t start, uint32_t ring);

    std::vector<Node> nodes;
    bool Blocks(uint32_t p, uint32_t a, uint32_t ear, uint32_t c, const double box[4], const double tol[3]) const;
    void BuildGrid();

    std::vector<uint32_t> reflex;  // nodes that may block an ear: reflex or flat when last checked
    // Big rings keep their initial reflex nodes in a uniform grid, so an ear test only looks near
    // the ear; `reflex` then holds just the nodes added later.
    std::vector<uint32_t> gridItems, gridStart, gridCount;
    double gridMinX = 0, gridMinY = 0, gridInv = 0;
    int gridW = 0, gridH = 0;
    std::vector<uint32_t> holeQueue;
    std::vector<uint32_t> work;    // sub-polygons waiting to be clipped
    uint32_t ringCounter = 0;
    double flat = 0;
};

} // namespace engine
