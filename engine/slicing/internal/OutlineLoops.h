#pragma once
// The second stage of a cut: one piece's outline edges chained into closed loops, each loop's
// winding measured in the cap's own frame (outer loops counter-clockwise, holes clockwise), and
// every hole given to the smallest outer loop around it.
#include "engine/slicing/internal/SliceWork.h"

#include <cstdint>
#include <vector>

namespace engine::slicing {

class OutlineLoops {
public:
    // Reads w.segs[k] (seams a hair apart are joined there first) and w.geos.
    void Build(SliceWork& w, int k);

    size_t LoopCount() const { return loopArea.size(); }
    bool IsOuter(size_t l) const { return loopArea[l] > areaEps; }
    bool IsHole(size_t l) const { return loopArea[l] < -areaEps; }
    // A hole that no outer loop holds (an open or inside-out surface).
    bool IsOrphan(size_t l) const { return IsHole(l) && loopParent[l] == NONE; }

    bool open = false; // some outline ran out without closing (or closed only by joining ends)
    double sx = 1;     // the cap's frame is (sx * u, v): the upper cap faces -n, so its u is mirrored
    // Loop l is loopPoints[loopStart[l] .. loopStart[l + 1]), outline points in order.
    std::vector<uint32_t> loopPoints, loopStart;
    std::vector<double> loopArea;     // signed, in the cap's frame
    std::vector<uint32_t> loopParent; // per hole, the outer loop holding it, or NONE
    // The holes of outer loop l: children[childStart[l] .. childStart[l + 1]), in loop order.
    std::vector<uint32_t> childStart, children;
    double areaEps = 0; // loops of less area than this are neither outer loops nor holes

private:
    bool JoinOpenEnds(SliceWork& w, int k);
    void IndexEdges(const SliceWork& w, int k);
    void DropTwinEdges(const SliceWork& w, int k);
    void ChainLoops(const SliceWork& w, int k);
    uint32_t NextEdge(const SliceWork& w, int k, uint32_t cur, uint32_t prev);
    void CloseLoopAt(uint32_t next);
    void MeasureLoops(const SliceWork& w);
    void IndexRows(const SliceWork& w);
    bool Inside(const SliceWork& w, size_t l, double px, double py) const;
    void NestHoles(const SliceWork& w);
    void ListChildren();

    // Outline edges by their start point: outEdges[outStart[g] .. outStart[g + 1]).
    std::vector<uint32_t> outStart, outEdges;
    std::vector<uint8_t> edgeDone;
    std::vector<uint32_t> onPath, path; // the walk being chained, and each point's place on it
    std::vector<int32_t> netOut;
    std::vector<uint32_t> openEnds, openStarts, alias;
    std::vector<double> loopBox; // per loop: least and greatest (mirrored) u, least and greatest v
    // A big outer loop's edges by rows of v: rowStart (per row, from rowBase) into rowEdges (from
    // edgeBase), each edge named by the loop point it ends at.
    struct RowIndex {
        uint32_t rowBase = 0, edgeBase = 0, rows = 0;
        double v0 = 0, inv = 0;
        uint32_t RowOf(double v) const;
    };
    std::vector<RowIndex> rowIndex;
    std::vector<uint32_t> rowStart, rowEdges, rowFill, outerLoops;
};

} // namespace engine::slicing
