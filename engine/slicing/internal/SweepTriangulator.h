#pragma once
// Triangulates a planar polygon with holes by one sweep from top to bottom: diagonals at the
// corners where the outline splits or merges cut it into pieces monotone in y, and each piece is
// triangulated along its two chains. The cost grows as n log n however many holes there are, where
// the ear clipper's bridging and ear tests grow with the holes. Every input point is a corner of
// the result, so flat points stay on their edges and no edge gets a T-junction.
//
// It handles exactly what it can prove right and gives up otherwise (appending nothing): two points
// in the same place (rings that touch), a spike, a sweep that does not close, or triangles that do
// not cover the polygon. The caller then uses the ear clipper.
#include "engine/slicing/PolygonTriangulator.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::slicing {

class SweepTriangulator {
public:
    // Same input as PolygonTriangulator::Triangulate: ring 0 counter-clockwise, holes inside it
    // clockwise. Appends counter-clockwise triangles (indices into `points`) and returns true, or
    // returns false with `triangles` as it was. `flatTolerance` is the noise of the coordinates: a
    // chain corner is clipped only when it turns by more than that.
    bool Triangulate(const Point2d* points, size_t pointCount, const uint32_t* ringStarts, size_t ringCount,
                     std::vector<uint32_t>& triangles, double flatTolerance = 0);

private:
    // A way out of a corner that has diagonals.
    struct Out {
        uint32_t to;
        uint32_t edge; // half-edge id: a corner's outline edge is its index, diagonal k's are n + 2k (+1)
    };

    // Flat points after a corner: from `first` up to (not with) `end`, stepping round [lo, hi).
    struct Run {
        uint32_t first, end, lo, hi;
    };

    bool Flat(const Point2d& p, const Point2d& q, const Point2d& r) const;
    bool TakeOutFlats(const Point2d* points, uint32_t count, const uint32_t* ringStarts, size_t ringCount);
    bool Link();
    void PutBackFlats(std::vector<uint32_t>& triangles);
    void Fan(uint32_t a, uint32_t b, uint32_t c, Run ab, std::vector<uint32_t>& triangles) const;
    void Split(uint32_t a, uint32_t b, uint32_t c, Run ab, Run bc, Run ca, std::vector<uint32_t>& triangles) const;
    bool SortByHeight();
    bool Sweep();
    bool SweepCorner(uint32_t v);
    size_t EdgesWestOf(uint32_t v) const;
    void Diagonal(uint32_t a, uint32_t b);
    void BuildTurns();
    Out NextOut(uint32_t from, uint32_t at) const;
    bool TracePieces(std::vector<uint32_t>& triangles);
    bool MergeChains();
    bool TriangulatePiece(std::vector<uint32_t>& triangles);
    bool Covers();
    double Quality(uint32_t a, uint32_t b, uint32_t c) const;
    bool Sliver(uint32_t t) const;
    bool MendSlivers();
    void LongestLast(uint32_t t);
    void ListNearSlivers();
    bool Flip(uint32_t t);
    double Orient(uint32_t a, uint32_t b, uint32_t c) const;

    // The corners the sweep works on (the input less its flat points), each with its index in the
    // input and its ring's span there, and where each ring's corners start.
    std::vector<Point2d> corners;
    std::vector<uint32_t> origin, ringLo, ringHi, cornerStarts;
    std::vector<uint32_t> own; // the corners' triangles, before the flat points go back
    const Point2d* pts = nullptr; // the corners
    uint32_t n = 0;
    size_t rings = 0;
    double flat = 0;
    std::vector<uint32_t> prev, next;
    std::vector<uint32_t> order, rank, histogram; // corners in sweep order, each corner's place in it
    std::vector<uint64_t> keys, keys2;
    std::vector<double> height, across; // each point along the sweep (higher first) and across it
    // The sweep's status: the edges (by their upper corner u, running u -> next[u]) that have the
    // polygon on their east, west to east; each with its helper, the lowest corner seen since
    // between it and the next edge east.
    std::vector<uint32_t> status, helper;
    std::vector<uint8_t> merge;
    std::vector<uint32_t> diagonals; // pairs of corners
    // Corners with diagonals: their ways out (the outline edge first), in CSR form; the others
    // have none here and leave by their outline edge.
    std::vector<uint32_t> outStart, fill;
    std::vector<Out> outs;
    std::vector<uint8_t> used;
    // The piece being triangulated: its corners counter-clockwise, then in sweep order with their
    // chains, and the stack of corners waiting for a triangle (indices into `merged`).
    std::vector<uint32_t> piece, merged, stack;
    std::vector<int> side;
    // Mending slivers: their first indices in `own`; each of their corners with its place in
    // `nearCorner` plus one (`mark`, 0 for other points) and the triangles at it (`near`, from
    // nearStart[place] on).
    std::vector<uint32_t> slivers, mark, nearCorner, nearStart, near;
    std::vector<uint32_t> changed; // triangles flipped this round
    std::vector<uint64_t> pairs;   // (place of a corner, triangle at it), while listing
};

} // namespace engine::slicing
