#include "engine/slicing/internal/OutlineLoops.h"

#include "engine/math/Geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::slicing {

void OutlineLoops::Build(SliceWork& w, int k)
{
    loopPoints.clear();
    loopStart.clear();
    loopArea.clear();
    sx = k == UPPER ? -1.0 : 1.0;
    open = JoinOpenEnds(w, k);
    if (w.segs[k].size() < 3) return;
    IndexEdges(w, k);
    DropTwinEdges(w, k);
    ChainLoops(w, k);
    if (loopStart.empty()) return;
    loopStart.push_back(uint32_t(loopPoints.size()));
    MeasureLoops(w);
    IndexRows(w);
    NestHoles(w);
    ListChildren();
}

// Exporters often leave seams a hair apart (a ring's last column a float step off its first): an
// outline stopping at a point while another starts within the tolerance continues there, so such
// a mesh still gets its cap. A truly open surface has no start that near and stays open.
// True when some outline stays open (joined or not).
bool OutlineLoops::JoinOpenEnds(SliceWork& w, int k)
{
    std::vector<SliceWork::Seg>& sg = w.segs[k];
    const uint32_t G = uint32_t(w.geos.size());
    netOut.assign(G, 0);
    for (const SliceWork::Seg& e : sg) {
        ++netOut[e.from];
        --netOut[e.to];
    }
    openEnds.clear();
    openStarts.clear();
    for (uint32_t g = 0; g < G; ++g) {
        if (netOut[g] < 0) openEnds.push_back(g);
        else if (netOut[g] > 0) openStarts.push_back(g);
    }
    if (openEnds.empty() && openStarts.empty()) return false;
    if (openEnds.empty() || openStarts.empty() || openEnds.size() * openStarts.size() > 4000000) return true;
    bool merged = false;
    const double tol2 = w.eps * w.eps;
    for (uint32_t end : openEnds) {
        uint32_t best = NONE;
        double bestD = tol2;
        for (uint32_t start : openStarts) {
            if (netOut[start] <= 0) continue;
            const D3 &a = w.geos[end].p, &b = w.geos[start].p;
            const double d2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
            if (d2 <= bestD) {
                bestD = d2;
                best = start;
            }
        }
        if (best == NONE) continue;
        if (!merged) {
            alias.resize(G);
            for (uint32_t g = 0; g < G; ++g) alias[g] = g;
            merged = true;
        }
        alias[best] = end;
        netOut[end] += netOut[best];
        netOut[best] = 0;
    }
    if (!merged) return true;
    size_t n = 0;
    for (const SliceWork::Seg& e : sg) {
        const SliceWork::Seg r{alias[e.from], alias[e.to]};
        if (r.from != r.to) sg[n++] = r;
    }
    sg.resize(n);
    return true;
}

void OutlineLoops::IndexEdges(const SliceWork& w, int k)
{
    const std::vector<SliceWork::Seg>& sg = w.segs[k];
    const uint32_t E = uint32_t(sg.size());
    const uint32_t G = uint32_t(w.geos.size());
    outStart.assign(G + 1, 0);
    for (const SliceWork::Seg& s : sg) ++outStart[s.from + 1];
    for (uint32_t g = 0; g < G; ++g) outStart[g + 1] += outStart[g];
    outEdges.resize(E);
    path.assign(outStart.begin(), outStart.end() - 1); // fill cursor per point
    for (uint32_t e = 0; e < E; ++e) outEdges[path[sg[e].from]++] = e;
    edgeDone.assign(E, 0);
}

// An edge met in both directions is inside the piece's surface (two faces of this piece meet on the
// plane there, or a double-sided sheet was cut): it bounds no cap.
void OutlineLoops::DropTwinEdges(const SliceWork& w, int k)
{
    const std::vector<SliceWork::Seg>& sg = w.segs[k];
    for (uint32_t e = 0, E = uint32_t(sg.size()); e < E; ++e) {
        if (edgeDone[e]) continue;
        const uint32_t to = sg[e].to, from = sg[e].from;
        for (uint32_t j = outStart[to]; j < outStart[to + 1]; ++j) {
            const uint32_t f = outEdges[j];
            if (!edgeDone[f] && f != e && sg[f].to == from) {
                edgeDone[e] = edgeDone[f] = 1;
                break;
            }
        }
    }
}

// Chains the edges left into closed loops. A walk that comes back to a point on its own path closes
// a loop there; a walk that runs dry belongs to an open surface and gets no cap.
void OutlineLoops::ChainLoops(const SliceWork& w, int k)
{
    const std::vector<SliceWork::Seg>& sg = w.segs[k];
    onPath.assign(w.geos.size(), NONE);
    for (uint32_t e0 = 0, E = uint32_t(sg.size()); e0 < E; ++e0) {
        if (edgeDone[e0]) continue;
        path.clear();
        uint32_t cur = sg[e0].from;
        uint32_t prev = NONE;
        onPath[cur] = 0;
        path.push_back(cur);
        for (;;) {
            const uint32_t pick = NextEdge(w, k, cur, prev);
            if (pick == NONE) break;
            edgeDone[pick] = 1;
            const uint32_t next = sg[pick].to;
            prev = cur;
            if (onPath[next] != NONE) {
                CloseLoopAt(next);
            } else {
                onPath[next] = uint32_t(path.size());
                path.push_back(next);
            }
            cur = next;
        }
        for (uint32_t g : path) onPath[g] = NONE;
    }
}

// The edge to follow from `cur`, reached from `prev`, or NONE when the walk runs dry. Where several
// ways go on (the outline touches itself here), the first turn clockwise from the way back, which
// keeps touching loops apart.
uint32_t OutlineLoops::NextEdge(const SliceWork& w, int k, uint32_t cur, uint32_t prev)
{
    const std::vector<SliceWork::Seg>& sg = w.segs[k];
    uint32_t pick = NONE, alive = 0;
    for (uint32_t j = outStart[cur]; j < outStart[cur + 1]; ++j)
        if (!edgeDone[outEdges[j]]) {
            ++alive;
            if (pick == NONE) pick = outEdges[j];
        }
    if (pick == NONE || alive == 1 || prev == NONE) return pick;
    const SliceWork::Geo &gc = w.geos[cur], &gp = w.geos[prev];
    const double back = std::atan2(gp.v - gc.v, sx * (gp.u - gc.u));
    double bestTurn = 1e9;
    for (uint32_t j = outStart[cur]; j < outStart[cur + 1]; ++j) {
        const uint32_t f = outEdges[j];
        if (edgeDone[f]) continue;
        const SliceWork::Geo& gn = w.geos[sg[f].to];
        double turn = back - std::atan2(gn.v - gc.v, sx * (gn.u - gc.u));
        while (turn <= 0) turn += 2 * kPi;
        while (turn > 2 * kPi) turn -= 2 * kPi;
        if (turn < bestTurn) {
            bestTurn = turn;
            pick = f;
        }
    }
    return pick;
}

// The walk came back to `next`, already on its path: the points from there on are a loop.
void OutlineLoops::CloseLoopAt(uint32_t next)
{
    const uint32_t at = onPath[next];
    loopStart.push_back(uint32_t(loopPoints.size()));
    for (size_t i = at; i < path.size(); ++i) {
        loopPoints.push_back(path[i]);
        if (i > at) onPath[path[i]] = NONE;
    }
    path.resize(at + 1);
}

// Each loop's signed area and box in the cap's frame.
void OutlineLoops::MeasureLoops(const SliceWork& w)
{
    const size_t loops = loopStart.size() - 1;
    loopArea.assign(loops, 0.0);
    loopBox.resize(loops * 4);
    for (size_t l = 0; l < loops; ++l) {
        double a = 0;
        double* box = &loopBox[l * 4];
        box[0] = box[2] = std::numeric_limits<double>::infinity();
        box[1] = box[3] = -std::numeric_limits<double>::infinity();
        const uint32_t b = loopStart[l], e = loopStart[l + 1];
        for (uint32_t i = b; i < e; ++i) {
            const SliceWork::Geo& p = w.geos[loopPoints[i]];
            const SliceWork::Geo& q = w.geos[loopPoints[i + 1 < e ? i + 1 : b]];
            a += (sx * p.u) * q.v - (sx * q.u) * p.v;
            box[0] = std::min(box[0], sx * p.u), box[1] = std::max(box[1], sx * p.u);
            box[2] = std::min(box[2], p.v), box[3] = std::max(box[3], p.v);
        }
        loopArea[l] = a * 0.5;
    }
    areaEps = 1e-12 * w.size * w.size;
}

uint32_t OutlineLoops::RowIndex::RowOf(double v) const
{
    const double r = (v - v0) * inv;
    return !(r > 0) ? 0u : r >= double(rows - 1) ? rows - 1 : uint32_t(r);
}

// A big outer loop with many holes to place has its edges sorted into rows, so that a test for a
// hole reads only the edges near its row (a slice of cheese has hundreds of holes in one outline).
void OutlineLoops::IndexRows(const SliceWork& w)
{
    const size_t loops = LoopCount();
    rowIndex.assign(loops, RowIndex{});
    rowStart.clear();
    rowEdges.clear();
    size_t holeCount = 0;
    for (size_t l = 0; l < loops; ++l) holeCount += IsHole(l);
    if (holeCount < 8) return;
    for (size_t l = 0; l < loops; ++l) {
        const uint32_t b = loopStart[l], e = loopStart[l + 1];
        if (loopArea[l] <= areaEps || e - b < 64) continue;
        RowIndex ri;
        ri.rows = std::min<uint32_t>(4096, (e - b) / 4);
        ri.v0 = loopBox[l * 4 + 2];
        ri.inv = ri.rows / std::max(loopBox[l * 4 + 3] - ri.v0, 1e-300);
        if (!std::isfinite(ri.inv)) continue;
        ri.rowBase = uint32_t(rowStart.size());
        rowStart.resize(rowStart.size() + ri.rows + 1, 0);
        uint32_t* start = &rowStart[ri.rowBase];
        for (uint32_t i = b, j = e - 1; i < e; j = i++) {
            const double v0 = w.geos[loopPoints[i]].v, v1 = w.geos[loopPoints[j]].v;
            for (uint32_t r = ri.RowOf(std::min(v0, v1)), r1 = ri.RowOf(std::max(v0, v1)); r <= r1; ++r) ++start[r + 1];
        }
        for (uint32_t r = 0; r < ri.rows; ++r) start[r + 1] += start[r];
        ri.edgeBase = uint32_t(rowEdges.size());
        rowEdges.resize(rowEdges.size() + start[ri.rows]);
        rowFill.assign(start, start + ri.rows);
        for (uint32_t i = b, j = e - 1; i < e; j = i++) {
            const double v0 = w.geos[loopPoints[i]].v, v1 = w.geos[loopPoints[j]].v;
            for (uint32_t r = ri.RowOf(std::min(v0, v1)), r1 = ri.RowOf(std::max(v0, v1)); r <= r1; ++r)
                rowEdges[ri.edgeBase + rowFill[r]++] = i;
        }
        rowIndex[l] = ri;
    }
}

// Whether (px, py) lies inside loop l, by the crossings of a ray towards +u.
bool OutlineLoops::Inside(const SliceWork& w, size_t l, double px, double py) const
{
    const double* box = &loopBox[l * 4];
    if (px < box[0] || px > box[1] || py < box[2] || py > box[3]) return false;
    // Whether the edge from loop point j to loop point i crosses the ray.
    auto crosses = [&](uint32_t i, uint32_t j) {
        const SliceWork::Geo& p = w.geos[loopPoints[i]];
        const SliceWork::Geo& q = w.geos[loopPoints[j]];
        const double pu = sx * p.u, qu = sx * q.u;
        return (p.v > py) != (q.v > py) && px < (qu - pu) * (py - p.v) / (q.v - p.v) + pu;
    };
    bool in = false;
    const uint32_t b = loopStart[l], e = loopStart[l + 1];
    const RowIndex& ri = rowIndex[l];
    if (ri.rows == 0) {
        for (uint32_t i = b, j = e - 1; i < e; j = i++)
            if (crosses(i, j)) in = !in;
        return in;
    }
    const uint32_t r = ri.RowOf(py);
    for (uint32_t k = rowStart[ri.rowBase + r]; k < rowStart[ri.rowBase + r + 1]; ++k) {
        const uint32_t i = rowEdges[ri.edgeBase + k];
        if (crosses(i, i > b ? i - 1 : e - 1)) in = !in;
    }
    return in;
}

// Each hole belongs to the smallest outer loop around the middle of its first edge.
void OutlineLoops::NestHoles(const SliceWork& w)
{
    const size_t loops = LoopCount();
    loopParent.assign(loops, NONE);
    outerLoops.clear();
    for (size_t l = 0; l < loops; ++l)
        if (IsOuter(l)) outerLoops.push_back(uint32_t(l));
    for (size_t h = 0; h < loops; ++h) {
        if (loopArea[h] >= -areaEps) continue;
        const SliceWork::Geo& p = w.geos[loopPoints[loopStart[h]]];
        const SliceWork::Geo& q = w.geos[loopPoints[loopStart[h] + 1]];
        const double px = sx * (p.u + q.u) * 0.5, py = (p.v + q.v) * 0.5;
        for (uint32_t o : outerLoops) {
            if (loopArea[o] < -loopArea[h]) continue;
            if (loopParent[h] != NONE && loopArea[o] >= loopArea[loopParent[h]]) continue;
            if (Inside(w, o, px, py)) loopParent[h] = uint32_t(o);
        }
    }
}

void OutlineLoops::ListChildren()
{
    const size_t loops = LoopCount();
    childStart.assign(loops + 1, 0);
    for (size_t h = 0; h < loops; ++h)
        if (loopParent[h] != NONE) ++childStart[loopParent[h] + 1];
    for (size_t l = 0; l < loops; ++l) childStart[l + 1] += childStart[l];
    children.resize(childStart[loops]);
    rowFill.assign(childStart.begin(), childStart.end() - 1);
    for (size_t h = 0; h < loops; ++h)
        if (loopParent[h] != NONE) children[rowFill[loopParent[h]]++] = uint32_t(h);
}

} // namespace engine::slicing
