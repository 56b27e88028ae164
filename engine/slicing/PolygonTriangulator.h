#pragma once
// Triangulates a planar polygon with holes by ear clipping, holes joined to the outer boundary by
// bridges. Every input vertex is used and every boundary edge ends up in exactly one triangle, so a
// cap built from the result closes a cut surface without T-junctions: flat points (collinear
// within the tolerance) are taken out of the outline before clipping, which keeps the clipping
// linear on long straight runs, and put back by splitting the triangle that holds their edge.
// Buffers are reused between calls.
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
        bool blocking;   // reflex or flat when its corner last changed: it may lie inside an ear
        bool joined;     // part of the outline that holes are joined to
        // Flat points taken out of the outline onto the edge from this node to the next, in order
        // (first, last, and for a taken-out node the one after it).
        uint32_t chainFirst, chainLast, chainNext;
        uint32_t blocker; // the point that last kept this corner from being an ear, or none
    };
    struct Chain {
        uint32_t first, last;
    };

    uint32_t AddNode(uint32_t i, uint32_t id, double x, double y);
    uint32_t LinkRing(const Point2d* points, const uint32_t* ids, uint32_t begin, uint32_t end);
    uint32_t TakeOutFlats(uint32_t start);
    bool Flat(uint32_t p, uint32_t q, uint32_t r) const;
    uint32_t Leftmost(uint32_t start) const;
    uint32_t EliminateHole(uint32_t hole, uint32_t outer);
    uint32_t FindHoleBridge(uint32_t hole, uint32_t outer) const;
    uint32_t RayHit(uint32_t hole, uint32_t outer, double& qx) const;
    uint32_t Shorten(uint32_t hole, uint32_t m) const;
    uint32_t SplitPolygon(uint32_t a, uint32_t b);
    void RemoveNode(uint32_t n);

    void ClipRing(uint32_t start, std::vector<uint32_t>& triangles);
    // Appends the triangle a, b, c, split along the flat points on its outline edges.
    void Emit(uint32_t a, uint32_t b, uint32_t c, std::vector<uint32_t>& triangles);
    void EmitSplit(uint32_t a, uint32_t b, uint32_t c, Chain ab, Chain bc, Chain ca, std::vector<uint32_t>& triangles);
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
    void Recheck(uint32_t p);
    void Relabel(uint32_t start, uint32_t ring);

    std::vector<Node> nodes;
    bool Blocks(uint32_t p, uint32_t a, uint32_t ear, uint32_t c, const double box[4], const double tol[3]) const;
    void BuildGrid();

    std::vector<uint32_t> reflex;  // nodes that may block an ear: reflex or flat when last checked
    // Big rings keep their initial reflex nodes in a uniform grid, so an ear test only looks near
    // the ear; `reflex` then holds just the nodes added later.
    struct GridItem {
        double x, y;
        uint32_t p;
    };
    std::vector<GridItem> gridItems;
    std::vector<uint32_t> gridStart, gridCount;
    double gridMinX = 0, gridMinY = 0, gridInv = 0;
    int gridW = 0, gridH = 0;

    // Many holes: the outline's edges and points in a uniform grid while the holes are joined, so
    // finding each hole's bridge only looks near it. Cell lists are linked through `linkNext`.
    void BuildBridgeGrid(uint32_t outer);
    void GridAddEdge(uint32_t p);
    void GridAddPoint(uint32_t p);
    void JoinRing(uint32_t start);
    int CellX(double x) const;
    int CellY(double y) const;
    bool bridgeGrid = false;
    double bMinX = 0, bMinY = 0, bInv = 0;
    int bW = 0, bH = 0;
    std::vector<uint32_t> edgeHead, pointHead;      // per cell: first link, or none
    std::vector<uint32_t> linkItem, linkTo, linkNext; // a link: node, the edge's end (edges), next link
    std::vector<uint32_t> longEdges;                  // edges over too many cells, read by every search

    std::vector<uint32_t> idCount; // how many points name each vertex: a shared one is never taken out
    std::vector<uint32_t> holeQueue;
    std::vector<uint32_t> work;    // sub-polygons waiting to be clipped
    uint32_t ringCounter = 0;
    double flat = 0;
    bool backtrack = false; // after a clip, try the corner before first (many holes)
};

} // namespace engine
