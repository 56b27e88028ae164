#include "engine/slicing/PolygonTriangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
constexpr uint32_t NONE = 0xffffffffu;
// Below this many reflex vertices a plain list beats the grid.
constexpr size_t GRID_MIN = 16;
// From this many holes on, the outline is kept in a grid while they are joined.
constexpr size_t BRIDGE_GRID_MIN = 8;
// An edge whose box covers more cells than this is kept in one list that every search reads.
constexpr int64_t LONG_EDGE_CELLS = 64;
// Rings larger than this skip the quadratic search for a splitting diagonal when clipping gets stuck
// (only self-intersecting sections get stuck) and take the cheaper forced clip instead.
constexpr uint32_t MAX_SPLIT_SEARCH = 64;

double Sign(double v) { return (v > 0) - (v < 0); }

// A grid coordinate kept inside 0..n-1, whatever the value (huge, tiny, not a number).
int ClampCell(double v, int n)
{
    if (!(v > 0)) return 0;
    if (v >= double(n - 1)) return n - 1;
    return int(v);
}

// (x, y, z) becomes (y, z, x).
template <class T>
void TurnLeft(T& x, T& y, T& z)
{
    T t = x;
    x = y;
    y = z;
    z = t;
}
} // namespace

// Twice the signed area of p, q, r with the sign flipped: negative for a left (convex) turn.
double PolygonTriangulator::Orient(uint32_t p, uint32_t q, uint32_t r) const
{
    const Node &a = nodes[p], &b = nodes[q], &c = nodes[r];
    return (b.y - a.y) * (c.x - b.x) - (b.x - a.x) * (c.y - b.y);
}

void PolygonTriangulator::Recheck(uint32_t p) { nodes[p].blocking = !Convex(nodes[p].prev, p, nodes[p].next); }

bool PolygonTriangulator::Convex(uint32_t p, uint32_t q, uint32_t r) const
{
    // Orient is |pr| times q's distance from the line pr; the L1 length bounds |pr| from above.
    const Node &a = nodes[p], &c = nodes[r];
    return Orient(p, q, r) < -flat * (std::fabs(c.x - a.x) + std::fabs(c.y - a.y));
}

uint32_t PolygonTriangulator::AddNode(uint32_t i, uint32_t id, double x, double y)
{
    uint32_t n = uint32_t(nodes.size());
    nodes.push_back(Node{x, y, i, id, n, n, 0, false, false, false, NONE, NONE, NONE, NONE});
    return n;
}

uint32_t PolygonTriangulator::LinkRing(const Point2d* points, const uint32_t* ids, uint32_t begin, uint32_t end)
{
    uint32_t first = NONE, last = NONE;
    for (uint32_t k = begin; k < end; ++k) {
        uint32_t n = AddNode(k, ids ? ids[k] : k, points[k].x, points[k].y);
        if (last == NONE) {
            first = n;
        } else {
            nodes[n].prev = last;
            nodes[last].next = n;
        }
        last = n;
    }
    if (first == NONE) return NONE;
    nodes[first].prev = last;
    nodes[last].next = first;
    return first;
}

void PolygonTriangulator::RemoveNode(uint32_t n)
{
    Node& p = nodes[n];
    nodes[p.prev].next = p.next;
    nodes[p.next].prev = p.prev;
    p.removed = true;
}

bool PolygonTriangulator::Flat(uint32_t p, uint32_t q, uint32_t r) const
{
    const Node &a = nodes[p], &b = nodes[q], &c = nodes[r];
    if (std::fabs(Orient(p, q, r)) > flat * (std::fabs(c.x - a.x) + std::fabs(c.y - a.y))) return false;
    // Straight on, not back the way it came (a spike is no flat point).
    return (b.x - a.x) * (c.x - b.x) + (b.y - a.y) * (c.y - b.y) > 0;
}

// Flat points go onto the chain of the edge that now runs past them, so the outline the clipper
// sees keeps only its corners. A point whose vertex appears more than once (rings touch there)
// stays: the touching outline needs it as a corner.
uint32_t PolygonTriangulator::TakeOutFlats(uint32_t start)
{
    uint32_t count = 0, p = start;
    do {
        ++count;
        p = nodes[p].next;
    } while (p != start);
    uint32_t end = start;
    p = start;
    for (;;) {
        const uint32_t before = nodes[p].prev, after = nodes[p].next;
        const bool shared = !idCount.empty() && idCount[nodes[p].id] > 1;
        if (count > 3 && !shared && Flat(before, p, after)) {
            Node& b = nodes[before];
            Node& v = nodes[p];
            if (b.chainFirst == NONE) b.chainFirst = p;
            else nodes[b.chainLast].chainNext = p;
            b.chainLast = p;
            v.chainNext = v.chainFirst;
            if (v.chainFirst != NONE) b.chainLast = v.chainLast;
            RemoveNode(p);
            --count;
            p = end = before;
            continue;
        }
        p = after;
        if (p == end) break;
    }
    return p;
}

uint32_t PolygonTriangulator::Leftmost(uint32_t start) const
{
    uint32_t p = start, left = start;
    do {
        if (nodes[p].x < nodes[left].x || (nodes[p].x == nodes[left].x && nodes[p].y < nodes[left].y)) left = p;
        p = nodes[p].next;
    } while (p != start);
    return left;
}

void PolygonTriangulator::Triangulate(const Point2d* points, size_t pointCount, const uint32_t* ringStarts,
                                      size_t ringCount, std::vector<uint32_t>& triangles, double flatTolerance,
                                      const uint32_t* ids)
{
    flat = flatTolerance > 0 ? flatTolerance : 0;
    nodes.clear();
    reflex.clear();
    holeQueue.clear();
    work.clear();
    ringCounter = 0;
    bridgeGrid = false;
    if (ringCount == 0 || pointCount < 3) return;

    idCount.clear();
    if (ids) {
        uint32_t top = 0;
        for (size_t k = 0; k < pointCount; ++k) top = std::max(top, ids[k]);
        // Far more vertex names than points: count them the slow way, but never allocate for them.
        if (size_t(top) <= 4 * pointCount + 64) {
            idCount.assign(size_t(top) + 1, 0);
            for (size_t k = 0; k < pointCount; ++k) ++idCount[ids[k]];
        }
    }

    auto ringEnd = [&](size_t r) { return r + 1 < ringCount ? ringStarts[r + 1] : uint32_t(pointCount); };
    uint32_t outer = LinkRing(points, ids, ringStarts[0], ringEnd(0));
    if (outer == NONE || nodes[outer].next == nodes[outer].prev) return;
    outer = TakeOutFlats(outer);

    // Holes are bridged from left to right, each from its leftmost vertex to a vertex it can see.
    for (size_t r = 1; r < ringCount; ++r) {
        uint32_t hole = LinkRing(points, ids, ringStarts[r], ringEnd(r));
        if (hole == NONE) continue;
        if (nodes[hole].next != nodes[hole].prev) hole = TakeOutFlats(hole);
        holeQueue.push_back(Leftmost(hole));
    }
    std::sort(holeQueue.begin(), holeQueue.end(), [&](uint32_t a, uint32_t b) {
        return nodes[a].x < nodes[b].x || (nodes[a].x == nodes[b].x && nodes[a].y < nodes[b].y);
    });
    backtrack = holeQueue.size() >= BRIDGE_GRID_MIN;
    if (holeQueue.size() >= BRIDGE_GRID_MIN) BuildBridgeGrid(outer);
    for (uint32_t hole : holeQueue) outer = EliminateHole(hole, outer);
    bridgeGrid = false;

    // Only reflex and flat vertices can lie inside an ear, and clipping ears never makes a convex
    // vertex reflex again, so the ear test only has to look at this list.
    reflex.clear();
    uint32_t p = outer;
    do {
        Recheck(p);
        if (nodes[p].blocking) reflex.push_back(p);
        p = nodes[p].next;
    } while (p != outer);
    gridW = gridH = 0;
    if (reflex.size() >= GRID_MIN) BuildGrid();

    work.push_back(outer);
    while (!work.empty()) {
        uint32_t start = work.back();
        work.pop_back();
        ClipRing(start, triangles);
    }
}

uint32_t PolygonTriangulator::EliminateHole(uint32_t hole, uint32_t outer)
{
    uint32_t bridge = FindHoleBridge(hole, outer);
    if (bridge == NONE) {
        // A hole outside its boundary cannot be joined; leave it open rather than overlap.
        return outer;
    }
    if (bridgeGrid) JoinRing(hole);
    const uint32_t holePrev = nodes[hole].prev;
    uint32_t b2 = SplitPolygon(bridge, hole);
    if (bridgeGrid) {
        // The bridge both ways, and the two edges that now start at the copies.
        const uint32_t a2 = nodes[b2].next;
        nodes[a2].joined = nodes[b2].joined = true;
        GridAddEdge(bridge);
        GridAddEdge(b2);
        GridAddEdge(a2);
        GridAddEdge(holePrev);
        GridAddPoint(a2);
        GridAddPoint(b2);
    }
    return bridge;
}

// David Eberly's method: cast a ray from the hole's leftmost point to the left, take the nearest
// edge it hits, and among the points in the triangle it spans pick the one closest in angle. A
// bridge that would run through (or within the noise of) another point stops there instead:
// sections of grid-like meshes line up rows of hole corners, and a bridge along such a row would
// lie on top of the edges it passes.
uint32_t PolygonTriangulator::FindHoleBridge(uint32_t hole, uint32_t outer) const
{
    const double hx = nodes[hole].x, hy = nodes[hole].y;
    double qx = -std::numeric_limits<double>::infinity();
    uint32_t m = NONE;
    bool exact = false;
    // The edge p -> q against the ray; true when the search is over.
    auto hit = [&](uint32_t p, uint32_t q) {
        const Node& a = nodes[p];
        const Node& b = nodes[q];
        if (a.x == hx && a.y == hy) {
            m = p;
            exact = true;
            return true;
        }
        if (hy <= a.y && hy >= b.y && b.y != a.y) {
            double x = a.x + (hy - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x <= hx && x > qx) {
                qx = x;
                m = a.x < b.x ? p : q;
                if (x == hx) {
                    exact = true;
                    return true;
                }
            }
        }
        return false;
    };
    if (!bridgeGrid) {
        uint32_t p = outer;
        do {
            if (hit(p, nodes[p].next)) break;
            p = nodes[p].next;
        } while (p != outer);
    } else {
        const int row = CellY(hy);
        bool done = false;
        for (uint32_t k : longEdges)
            if (nodes[k].joined && hit(k, nodes[k].next)) {
                done = true;
                break;
            }
        for (int col = CellX(hx); col >= 0 && !done; --col) {
            // Nothing further left can be nearer than what was found.
            if (bMinX + double(col + 1) / bInv < qx) break;
            for (uint32_t l = edgeHead[size_t(row) * size_t(bW) + size_t(col)]; l != NONE; l = linkNext[l]) {
                const uint32_t p = linkItem[l];
                if (nodes[p].next != linkTo[l] || !nodes[p].joined) continue; // an edge that has changed since
                if (hit(p, linkTo[l])) {
                    done = true;
                    break;
                }
            }
        }
    }
    if (m == NONE) return NONE;
    if (exact) return Shorten(hole, m);

    const double mx = nodes[m].x, my = nodes[m].y;
    double tanMin = std::numeric_limits<double>::infinity();
    const uint32_t first = m;
    auto consider = [&](uint32_t p) {
        const Node& n = nodes[p];
        if (!(hx >= n.x && n.x >= mx && hx != n.x)) return;
        // Point in the triangle (hole point, ray hit, m), boundary included.
        double ax = hy < my ? hx : qx, ay = hy, bx = mx, by = my, cx = hy < my ? qx : hx, cy = hy;
        bool inside = (cx - n.x) * (ay - n.y) >= (ax - n.x) * (cy - n.y) && (ax - n.x) * (by - n.y) >= (bx - n.x) * (ay - n.y) &&
                      (bx - n.x) * (cy - n.y) >= (cx - n.x) * (by - n.y);
        if (!inside) return;
        double tan = std::fabs(hy - n.y) / (hx - n.x);
        if (LocallyInside(p, hole) &&
            (tan < tanMin || (tan == tanMin && (n.x > nodes[m].x || (n.x == nodes[m].x && SectorContainsSector(m, p)))))) {
            m = p;
            tanMin = tan;
        }
    };
    if (!bridgeGrid) {
        uint32_t p = first;
        do {
            consider(p);
            p = nodes[p].next;
        } while (p != first);
    } else {
        const int x0 = CellX(mx), x1 = CellX(hx), y0 = CellY(std::min(hy, my)), y1 = CellY(std::max(hy, my));
        for (int cy = y0; cy <= y1; ++cy)
            for (int cx = x0; cx <= x1; ++cx)
                for (uint32_t l = pointHead[size_t(cy) * size_t(bW) + size_t(cx)]; l != NONE; l = linkNext[l])
                    if (nodes[linkItem[l]].joined) consider(linkItem[l]);
    }
    return Shorten(hole, m);
}

// The bridge from the hole to m stops at the point nearest the hole that lies on it (within the
// noise), as long as the bridge can leave that point towards the hole.
uint32_t PolygonTriangulator::Shorten(uint32_t hole, uint32_t m) const
{
    const Node& h = nodes[hole];
    for (;;) {
        const Node& t = nodes[m];
        const double dx = t.x - h.x, dy = t.y - h.y, len2 = dx * dx + dy * dy;
        if (!(len2 > 0)) return m;
        const double len = std::sqrt(len2);
        uint32_t best = NONE;
        double bestS = 1.0;
        auto consider = [&](uint32_t p) {
            const Node& n = nodes[p];
            if (n.id == t.id || n.id == h.id) return;
            const double s = ((n.x - h.x) * dx + (n.y - h.y) * dy) / len2;
            if (!(s > 0 && s < bestS)) return;
            if (std::fabs((n.x - h.x) * dy - (n.y - h.y) * dx) / len > flat) return;
            if (!LocallyInside(p, hole)) return;
            bestS = s;
            best = p;
        };
        if (!bridgeGrid) {
            uint32_t p = m;
            do {
                consider(p);
                p = nodes[p].next;
            } while (p != m);
        } else {
            const int x0 = CellX(std::min(h.x, t.x) - flat), x1 = CellX(std::max(h.x, t.x) + flat);
            const int y0 = CellY(std::min(h.y, t.y) - flat), y1 = CellY(std::max(h.y, t.y) + flat);
            for (int cy = y0; cy <= y1; ++cy)
                for (int cx = x0; cx <= x1; ++cx)
                    for (uint32_t l = pointHead[size_t(cy) * size_t(bW) + size_t(cx)]; l != NONE; l = linkNext[l])
                        if (nodes[linkItem[l]].joined) consider(linkItem[l]);
        }
        if (best == NONE) return m;
        m = best;
    }
}

int PolygonTriangulator::CellX(double x) const { return ClampCell((x - bMinX) * bInv, bW); }
int PolygonTriangulator::CellY(double y) const { return ClampCell((y - bMinY) * bInv, bH); }

void PolygonTriangulator::BuildBridgeGrid(uint32_t outer)
{
    double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
    size_t count = 0;
    for (const Node& n : nodes) {
        if (n.removed) continue;
        x0 = std::min(x0, n.x), x1 = std::max(x1, n.x);
        y0 = std::min(y0, n.y), y1 = std::max(y1, n.y);
        ++count;
    }
    const double extent = std::max({x1 - x0, y1 - y0, 1e-300});
    // About two points per cell of a square grid over their bounds.
    const double side = std::max(1.0, std::sqrt(double(count) / 2.0));
    bInv = side / extent;
    if (!std::isfinite(bInv) || !std::isfinite(x0) || !std::isfinite(y0)) return; // no usable bounds: plain search
    bMinX = x0;
    bMinY = y0;
    bW = ClampCell((x1 - x0) * bInv, 4096) + 1;
    bH = ClampCell((y1 - y0) * bInv, 4096) + 1;
    edgeHead.assign(size_t(bW) * size_t(bH), NONE);
    pointHead.assign(size_t(bW) * size_t(bH), NONE);
    linkItem.clear();
    linkTo.clear();
    linkNext.clear();
    longEdges.clear();
    bridgeGrid = true;
    JoinRing(outer);
}

void PolygonTriangulator::JoinRing(uint32_t start)
{
    uint32_t p = start;
    do {
        nodes[p].joined = true;
        GridAddEdge(p);
        GridAddPoint(p);
        p = nodes[p].next;
    } while (p != start);
}

void PolygonTriangulator::GridAddEdge(uint32_t p)
{
    const uint32_t q = nodes[p].next;
    const Node &a = nodes[p], &b = nodes[q];
    const int x0 = CellX(std::min(a.x, b.x)), x1 = CellX(std::max(a.x, b.x));
    const int y0 = CellY(std::min(a.y, b.y)), y1 = CellY(std::max(a.y, b.y));
    if (int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) > LONG_EDGE_CELLS) {
        longEdges.push_back(p);
        return;
    }
    for (int cy = y0; cy <= y1; ++cy)
        for (int cx = x0; cx <= x1; ++cx) {
            uint32_t& head = edgeHead[size_t(cy) * size_t(bW) + size_t(cx)];
            linkItem.push_back(p);
            linkTo.push_back(q);
            linkNext.push_back(head);
            head = uint32_t(linkItem.size() - 1);
        }
}

void PolygonTriangulator::GridAddPoint(uint32_t p)
{
    uint32_t& head = pointHead[size_t(CellY(nodes[p].y)) * size_t(bW) + size_t(CellX(nodes[p].x))];
    linkItem.push_back(p);
    linkTo.push_back(NONE);
    linkNext.push_back(head);
    head = uint32_t(linkItem.size() - 1);
}

bool PolygonTriangulator::SectorContainsSector(uint32_t m, uint32_t p) const
{
    return Orient(nodes[m].prev, m, nodes[p].prev) < 0 && Orient(nodes[p].next, m, nodes[m].next) < 0;
}

bool PolygonTriangulator::LocallyInside(uint32_t a, uint32_t b) const
{
    const Node& n = nodes[a];
    return Orient(n.prev, a, n.next) < 0 ? Orient(a, b, n.next) >= 0 && Orient(a, n.prev, b) >= 0
                                         : Orient(a, b, n.prev) < 0 || Orient(a, n.next, b) < 0;
}

// Joins a and b by a two-way edge: a -> b continues b's ring, and duplicates a2, b2 close the rest.
// Returns b2, which starts the second ring when a and b were on the same one.
uint32_t PolygonTriangulator::SplitPolygon(uint32_t a, uint32_t b)
{
    uint32_t a2 = AddNode(nodes[a].i, nodes[a].id, nodes[a].x, nodes[a].y);
    uint32_t b2 = AddNode(nodes[b].i, nodes[b].id, nodes[b].x, nodes[b].y);
    nodes[a2].ring = nodes[a].ring;
    nodes[b2].ring = nodes[a].ring;
    // a's old edge goes on from a2, with its flat points; the bridge edges have none.
    nodes[a2].chainFirst = nodes[a].chainFirst;
    nodes[a2].chainLast = nodes[a].chainLast;
    nodes[a].chainFirst = nodes[a].chainLast = NONE;
    uint32_t an = nodes[a].next, bp = nodes[b].prev;
    nodes[a].next = b;
    nodes[b].prev = a;
    nodes[a2].next = an;
    nodes[an].prev = a2;
    nodes[b2].next = a2;
    nodes[a2].prev = b2;
    nodes[bp].next = b2;
    nodes[b2].prev = bp;
    for (uint32_t p : {a2, b2, a, b}) {
        Recheck(p);
        reflex.push_back(p);
    }
    return b2;
}

void PolygonTriangulator::Relabel(uint32_t start, uint32_t ring)
{
    uint32_t p = start;
    do {
        nodes[p].ring = ring;
        p = nodes[p].next;
    } while (p != start);
}

void PolygonTriangulator::BuildGrid()
{
    double x0 = nodes[reflex[0]].x, x1 = x0, y0 = nodes[reflex[0]].y, y1 = y0;
    for (uint32_t p : reflex) {
        x0 = std::min(x0, nodes[p].x), x1 = std::max(x1, nodes[p].x);
        y0 = std::min(y0, nodes[p].y), y1 = std::max(y1, nodes[p].y);
    }
    const double extent = std::max({x1 - x0, y1 - y0, 1e-300});
    // About two reflex nodes per cell of a square grid over their bounds.
    const int cells = std::max(1, int(std::sqrt(double(reflex.size()) / 2.0)));
    gridInv = cells / extent;
    gridMinX = x0;
    gridMinY = y0;
    gridW = ClampCell((x1 - x0) * gridInv, 4096) + 1;
    gridH = ClampCell((y1 - y0) * gridInv, 4096) + 1;
    const size_t count = size_t(gridW) * size_t(gridH);
    gridStart.assign(count + 1, 0);
    gridCount.assign(count, 0);
    auto cellOf = [&](uint32_t p) {
        int cx = ClampCell((nodes[p].x - gridMinX) * gridInv, gridW);
        int cy = ClampCell((nodes[p].y - gridMinY) * gridInv, gridH);
        return size_t(cy) * size_t(gridW) + size_t(cx);
    };
    for (uint32_t p : reflex) ++gridStart[cellOf(p) + 1];
    for (size_t c = 0; c < count; ++c) gridStart[c + 1] += gridStart[c];
    gridItems.resize(reflex.size());
    for (uint32_t p : reflex) {
        size_t c = cellOf(p);
        gridItems[gridStart[c] + gridCount[c]++] = GridItem{nodes[p].x, nodes[p].y, p};
    }
    reflex.clear();
}

// Whether node p lies in (or within the flat tolerance of) the ear a, ear, c and could block it.
bool PolygonTriangulator::Blocks(uint32_t p, uint32_t a, uint32_t ear, uint32_t c, const double box[4], const double tol[3]) const
{
    const Node& n = nodes[p];
    if (n.x < box[0] || n.x > box[1] || n.y < box[2] || n.y > box[3]) return false;
    if (n.ring != nodes[ear].ring || p == a || p == ear || p == c) return false;
    const Node &na = nodes[a], &nb = nodes[ear], &nc = nodes[c];
    if (n.id == na.id) return false; // the ear's first corner again, where the outline touches itself
    const double ea = (nc.x - n.x) * (na.y - n.y) - (na.x - n.x) * (nc.y - n.y);
    const double eb = (na.x - n.x) * (nb.y - n.y) - (nb.x - n.x) * (na.y - n.y);
    const double ec = (nb.x - n.x) * (nc.y - n.y) - (nc.x - n.x) * (nb.y - n.y);
    return ea >= tol[2] && eb >= tol[0] && ec >= tol[1];
}

bool PolygonTriangulator::IsEar(uint32_t ear)
{
    const uint32_t a = nodes[ear].prev, c = nodes[ear].next;
    if (!Convex(a, ear, c)) return false; // reflex or flat
    const Node &na = nodes[a], &nb = nodes[ear], &nc = nodes[c];
    const double box[4] = {std::min({na.x, nb.x, nc.x}) - flat, std::max({na.x, nb.x, nc.x}) + flat,
                           std::min({na.y, nb.y, nc.y}) - flat, std::max({na.y, nb.y, nc.y}) + flat};
    // A point within the flat tolerance outside an edge still blocks: clipping past it would
    // leave a sliver between it and the new edge.
    const double tol[3] = {-flat * (std::fabs(nb.x - na.x) + std::fabs(nb.y - na.y)),
                           -flat * (std::fabs(nc.x - nb.x) + std::fabs(nc.y - nb.y)),
                           -flat * (std::fabs(na.x - nc.x) + std::fabs(na.y - nc.y))};
    auto dead = [&](uint32_t p) { return nodes[p].removed || !nodes[p].blocking; };
    // The walk comes back to blocked corners lap after lap: what blocked one last time mostly
    // still does.
    uint32_t& blocker = nodes[ear].blocker;
    if (blocker != NONE && !dead(blocker) && Blocks(blocker, a, ear, c, box, tol)) return false;

    // Nodes that became convex (or were clipped) can never block an ear again: drop them.
    for (size_t k = 0; k < reflex.size();) {
        const uint32_t p = reflex[k];
        if (dead(p)) {
            reflex[k] = reflex.back();
            reflex.pop_back();
            continue;
        }
        ++k;
        if (Blocks(p, a, ear, c, box, tol)) {
            blocker = p;
            return false;
        }
    }
    if (gridW == 0) return true;
    const int cx0 = ClampCell((box[0] - gridMinX) * gridInv, gridW), cx1 = ClampCell((box[1] - gridMinX) * gridInv, gridW);
    const int cy0 = ClampCell((box[2] - gridMinY) * gridInv, gridH), cy1 = ClampCell((box[3] - gridMinY) * gridInv, gridH);
    for (int cy = cy0; cy <= cy1; ++cy)
        for (int cx = cx0; cx <= cx1; ++cx) {
            const size_t cell = size_t(cy) * size_t(gridW) + size_t(cx);
            GridItem* items = gridItems.data() + gridStart[cell];
            for (uint32_t k = 0; k < gridCount[cell];) {
                // The box and triangle tests read the copy in the grid, not the node: most items
                // fail them.
                const GridItem& item = items[k];
                const double x = item.x, y = item.y;
                if (x < box[0] || x > box[1] || y < box[2] || y > box[3] ||
                    (nc.x - x) * (na.y - y) - (na.x - x) * (nc.y - y) < tol[2] ||
                    (na.x - x) * (nb.y - y) - (nb.x - x) * (na.y - y) < tol[0] ||
                    (nb.x - x) * (nc.y - y) - (nc.x - x) * (nb.y - y) < tol[1]) {
                    ++k;
                    continue;
                }
                const uint32_t p = item.p;
                if (dead(p)) {
                    items[k] = items[--gridCount[cell]];
                    continue;
                }
                ++k;
                if (Blocks(p, a, ear, c, box, tol)) {
                    blocker = p;
                    return false;
                }
            }
        }
    return true;
}

void PolygonTriangulator::ClipRing(uint32_t ear, std::vector<uint32_t>& triangles)
{
    uint32_t stop = ear;
    auto noChain = [&](uint32_t p) { return nodes[p].chainFirst == NONE; };
    while (nodes[ear].prev != nodes[ear].next) {
        const uint32_t prev = nodes[ear].prev, next = nodes[ear].next;
        // Where the outline runs to the same vertex twice in a row, or out and straight back
        // through a vertex where rings touch, the edges cancel and need no triangle.
        if (nodes[next].id == nodes[ear].id) {
            Node& e = nodes[ear];
            const Node& n = nodes[next];
            if (n.chainFirst != NONE) {
                if (e.chainFirst == NONE) e.chainFirst = n.chainFirst;
                else nodes[e.chainLast].chainNext = n.chainFirst;
                e.chainLast = n.chainLast;
            }
            RemoveNode(next);
            Recheck(ear);
            Recheck(nodes[ear].next);
            reflex.push_back(ear);
            stop = ear;
            continue;
        }
        if (nodes[prev].id == nodes[next].id && noChain(prev) && noChain(ear)) {
            nodes[prev].chainFirst = nodes[next].chainFirst;
            nodes[prev].chainLast = nodes[next].chainLast;
            RemoveNode(ear);
            RemoveNode(next);
            Recheck(prev);
            Recheck(nodes[prev].next);
            reflex.push_back(prev);
            ear = prev;
            stop = ear;
            continue;
        }
        if (IsEar(ear)) {
            Emit(prev, ear, next, triangles);
            RemoveNode(ear);
            Recheck(prev);
            Recheck(next);
            // With many holes most corners are blocked, and a corner beside the clip is the
            // likeliest ear now: the one whose ear closes with the shorter diagonal, so that a
            // corridor is cut into a strip rather than a fan of ever longer slivers (each of
            // which the ear test would read end to end). Otherwise skipping the next corner gives
            // fewer slivers.
            if (backtrack) {
                const Node &pp = nodes[nodes[prev].prev], &nn = nodes[nodes[next].next];
                const Node &np = nodes[prev], &nx = nodes[next];
                const double viaPrev = (pp.x - nx.x) * (pp.x - nx.x) + (pp.y - nx.y) * (pp.y - nx.y);
                const double viaNext = (nn.x - np.x) * (nn.x - np.x) + (nn.y - np.y) * (nn.y - np.y);
                ear = viaPrev <= viaNext ? prev : next;
            } else {
                ear = nodes[next].next;
            }
            stop = ear;
            continue;
        }
        ear = next;
        if (ear != stop) continue;

        // No ear left: the ring touches or crosses itself. Split it by a diagonal if one is found,
        // otherwise clip a vertex regardless, so every boundary edge still gets its triangle.
        uint32_t a, b;
        if (FindSplit(ear, a, b)) {
            uint32_t c = SplitPolygon(a, b);
            Relabel(c, ++ringCounter);
            work.push_back(a);
            work.push_back(c);
            return;
        }
        uint32_t pick = ear, p = ear;
        do {
            if (Convex(nodes[p].prev, p, nodes[p].next)) { pick = p; break; }
            p = nodes[p].next;
        } while (p != ear);
        const uint32_t pp = nodes[pick].prev, pn = nodes[pick].next;
        Emit(pp, pick, pn, triangles);
        RemoveNode(pick);
        // A forced clip may open the angles beside it; let them block ears again.
        for (uint32_t q : {pp, pn}) {
            Recheck(q);
            reflex.push_back(q);
        }
        ear = pn;
        stop = ear;
    }
    // Two corners left: what lies between them is thinner than the tolerance, but flat points on
    // its two edges still need their triangles (slivers, as a clip of them would have made).
    const uint32_t p = ear, q = nodes[ear].next;
    if (q == p || (noChain(p) && noChain(q))) return;
    uint32_t fan[2] = {NONE, NONE}; // the fan's centre and the last point reached
    auto visit = [&](uint32_t v) {
        if (fan[0] == NONE) fan[0] = v;
        else if (fan[1] == NONE) fan[1] = v;
        else {
            triangles.push_back(nodes[fan[0]].i);
            triangles.push_back(nodes[fan[1]].i);
            triangles.push_back(nodes[v].i);
            fan[1] = v;
        }
    };
    for (uint32_t corner : {p, q}) {
        visit(corner);
        for (uint32_t c = nodes[corner].chainFirst; c != NONE; c = c == nodes[corner].chainLast ? NONE : nodes[c].chainNext)
            visit(c);
        nodes[corner].chainFirst = nodes[corner].chainLast = NONE;
    }
}

void PolygonTriangulator::Emit(uint32_t a, uint32_t b, uint32_t c, std::vector<uint32_t>& triangles)
{
    // An edge of the outline brings its flat points; the new diagonal c -> a has none unless the
    // ring is down to this triangle.
    auto take = [&](uint32_t from, uint32_t to) {
        Node& n = nodes[from];
        Chain ch{NONE, NONE};
        if (n.next == to) {
            ch = Chain{n.chainFirst, n.chainLast};
            n.chainFirst = n.chainLast = NONE;
        }
        return ch;
    };
    const Chain ab = take(a, b), bc = take(b, c), ca = take(c, a);
    EmitSplit(a, b, c, ab, bc, ca, triangles);
}

// The triangle a, b, c with points on its edges: each point on a -> b cuts off the triangle it
// makes with c (which takes c -> a's points along), then the rest turns to put its next edge with
// points first. Every piece keeps the winding of the whole.
void PolygonTriangulator::EmitSplit(uint32_t a, uint32_t b, uint32_t c, Chain ab, Chain bc, Chain ca,
                                    std::vector<uint32_t>& triangles)
{
    const Chain none{NONE, NONE};
    for (;;) {
        if (ab.first != NONE) {
            const uint32_t x = ab.first;
            ab.first = x == ab.last ? NONE : nodes[x].chainNext;
            if (ab.first == NONE) ab.last = NONE;
            EmitSplit(c, a, x, ca, none, none, triangles);
            ca = none;
            a = x;
            continue;
        }
        // Turn the triangle so that the side with points left on it comes first.
        if (bc.first != NONE) {
            TurnLeft(a, b, c);
            TurnLeft(ab, bc, ca);
            continue;
        }
        if (ca.first != NONE) {
            TurnLeft(c, b, a);
            TurnLeft(ca, bc, ab);
            continue;
        }
        triangles.push_back(nodes[a].i);
        triangles.push_back(nodes[b].i);
        triangles.push_back(nodes[c].i);
        return;
    }
}

bool PolygonTriangulator::FindSplit(uint32_t start, uint32_t& outA, uint32_t& outB) const
{
    uint32_t count = 0, p = start;
    do {
        ++count;
        p = nodes[p].next;
    } while (p != start && count <= MAX_SPLIT_SEARCH);
    if (count > MAX_SPLIT_SEARCH || count < 4) return false;

    uint32_t a = start;
    do {
        uint32_t b = nodes[nodes[a].next].next;
        while (b != nodes[a].prev) {
            if (nodes[a].i != nodes[b].i && IsValidDiagonal(a, b)) {
                outA = a;
                outB = b;
                return true;
            }
            b = nodes[b].next;
        }
        a = nodes[a].next;
    } while (a != start);
    return false;
}

bool PolygonTriangulator::IsValidDiagonal(uint32_t a, uint32_t b) const
{
    const Node &na = nodes[a], &nb = nodes[b];
    if (nodes[na.next].i == nb.i || nodes[na.prev].i == nb.i || IntersectsPolygon(a, b)) return false;
    bool visible = LocallyInside(a, b) && LocallyInside(b, a) && MiddleInside(a, b) &&
                   (Orient(na.prev, a, nb.prev) != 0 || Orient(a, nb.prev, b) != 0);
    bool zeroLength = na.x == nb.x && na.y == nb.y && Orient(na.prev, a, na.next) > 0 && Orient(nb.prev, b, nb.next) > 0;
    return visible || zeroLength;
}

bool PolygonTriangulator::IntersectsPolygon(uint32_t a, uint32_t b) const
{
    auto onSegment = [&](uint32_t p, uint32_t q, uint32_t r) {
        const Node &np = nodes[p], &nq = nodes[q], &nr = nodes[r];
        return nq.x <= std::max(np.x, nr.x) && nq.x >= std::min(np.x, nr.x) && nq.y <= std::max(np.y, nr.y) &&
               nq.y >= std::min(np.y, nr.y);
    };
    auto intersects = [&](uint32_t p1, uint32_t q1, uint32_t p2, uint32_t q2) {
        double o1 = Sign(Orient(p1, q1, p2)), o2 = Sign(Orient(p1, q1, q2));
        double o3 = Sign(Orient(p2, q2, p1)), o4 = Sign(Orient(p2, q2, q1));
        if (o1 != o2 && o3 != o4) return true;
        if (o1 == 0 && onSegment(p1, p2, q1)) return true;
        if (o2 == 0 && onSegment(p1, q2, q1)) return true;
        if (o3 == 0 && onSegment(p2, p1, q2)) return true;
        if (o4 == 0 && onSegment(p2, q1, q2)) return true;
        return false;
    };
    const uint32_t ia = nodes[a].i, ib = nodes[b].i;
    uint32_t p = a;
    do {
        uint32_t q = nodes[p].next;
        if (nodes[p].i != ia && nodes[q].i != ia && nodes[p].i != ib && nodes[q].i != ib && intersects(p, q, a, b))
            return true;
        p = q;
    } while (p != a);
    return false;
}

bool PolygonTriangulator::MiddleInside(uint32_t a, uint32_t b) const
{
    const double px = (nodes[a].x + nodes[b].x) / 2, py = (nodes[a].y + nodes[b].y) / 2;
    bool inside = false;
    uint32_t p = a;
    do {
        const Node& n = nodes[p];
        const Node& m = nodes[n.next];
        if (((n.y > py) != (m.y > py)) && m.y != n.y && (px < (m.x - n.x) * (py - n.y) / (m.y - n.y) + n.x))
            inside = !inside;
        p = n.next;
    } while (p != a);
    return inside;
}

} // namespace engine
