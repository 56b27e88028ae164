#include "engine/slicing/internal/SweepTriangulator.h"

#include <algorithm>
#include <cmath>

namespace engine::slicing {

namespace {
constexpr uint32_t NOTHING = 0xffffffffu;
constexpr int WEST = 0, EAST = 1;
// The sweep runs down a direction about 18 degrees off the y axis (any fixed direction would do
// that no outline of ours favours).
// A triangle whose doubled area is below this share of its longest edge squared is a sliver.
constexpr double SLIVER = 1e-5;
constexpr int MEND_ROUNDS = 8;
constexpr double SLANT_SIN = 0.31622776601683794, SLANT_COS = 0.94868329805051381;

} // namespace

// Twice the signed area of a, b, c: positive for a left turn.
double SweepTriangulator::Orient(uint32_t a, uint32_t b, uint32_t c) const
{
    const Point2d &p = pts[a], &q = pts[b], &r = pts[c];
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

bool SweepTriangulator::Triangulate(const Point2d* points, size_t pointCount, const uint32_t* ringStarts, size_t ringCount,
                                    std::vector<uint32_t>& triangles, double flatTolerance)
{
    if (ringCount == 0 || pointCount < 3 || pointCount >= (size_t(1) << 30) || ringStarts[0] != 0) return false;
    rings = ringCount;
    flat = flatTolerance > 0 ? flatTolerance : 0;
    if (!TakeOutFlats(points, uint32_t(pointCount), ringStarts, ringCount)) return false;
    pts = corners.data();
    n = uint32_t(corners.size());
    if (!Link() || !SortByHeight() || !Sweep()) return false;
    own.clear();
    if (!TracePieces(own) || !Covers() || !MendSlivers()) return false;
    PutBackFlats(triangles);
    return true;
}

// Whether q lies on the way from p to r within the tolerance, going straight on.
bool SweepTriangulator::Flat(const Point2d& p, const Point2d& q, const Point2d& r) const
{
    const double turn = (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
    if (std::fabs(turn) > flat * (std::fabs(r.x - p.x) + std::fabs(r.y - p.y))) return false;
    return (q.x - p.x) * (r.x - q.x) + (q.y - p.y) * (r.y - q.y) > 0;
}

// The corners of every ring into `corners` (flat points left out: the sweep would clip them as
// slivers), each with its point and its ring's span of points, where the flat points after it
// are found again.
bool SweepTriangulator::TakeOutFlats(const Point2d* points, uint32_t count, const uint32_t* ringStarts, size_t ringCount)
{
    corners.clear();
    origin.clear();
    ringLo.clear();
    ringHi.clear();
    cornerStarts.clear();
    for (size_t r = 0; r < ringCount; ++r) {
        const uint32_t lo = ringStarts[r], hi = r + 1 < ringCount ? ringStarts[r + 1] : count;
        if (hi > count || hi < lo + 3) return false;
        auto step = [&](uint32_t i) { return i + 1 < hi ? i + 1 : lo; };
        auto back = [&](uint32_t i) { return i > lo ? i - 1 : hi - 1; };
        // Start at a corner, so that a straight run is never split where the ring begins.
        uint32_t first = lo;
        while (first < hi && Flat(points[back(first)], points[first], points[step(first)])) ++first;
        if (first == hi) return false; // nothing but flat points
        cornerStarts.push_back(uint32_t(corners.size()));
        uint32_t last = first;
        for (uint32_t i = first;;) {
            if (i == first || !Flat(points[last], points[i], points[step(i)])) {
                corners.push_back(points[i]);
                origin.push_back(i);
                ringLo.push_back(lo);
                ringHi.push_back(hi);
                last = i;
            }
            i = step(i);
            if (i == first) break;
        }
        if (corners.size() - cornerStarts.back() < 3) return false;
    }
    return true;
}

// Ring neighbours of the corners.
bool SweepTriangulator::Link()
{
    prev.resize(n);
    next.resize(n);
    for (size_t r = 0; r < rings; ++r) {
        const uint32_t b = cornerStarts[r], e = r + 1 < rings ? cornerStarts[r + 1] : n;
        for (uint32_t i = b; i < e; ++i) {
            next[i] = i + 1 < e ? i + 1 : b;
            prev[i] = i > b ? i - 1 : e - 1;
        }
    }
    return true;
}

// The triangles of the corners as the caller's indices, each split along the flat points of its
// outline edges (fanned from the corner across), so that every point is used.
void SweepTriangulator::PutBackFlats(std::vector<uint32_t>& triangles)
{
    const Run none{0, 0, 0, 0};
    auto run = [&](uint32_t a, uint32_t b) {
        if (next[a] != b) return none;
        const uint32_t lo = ringLo[a], hi = ringHi[a], after = origin[a] + 1 < hi ? origin[a] + 1 : lo;
        return Run{after, origin[b], lo, hi};
    };
    triangles.reserve(triangles.size() + own.size() + 3 * (origin.empty() ? 0 : ringHi.back() - origin.size()));
    for (size_t t = 0; t < own.size(); t += 3) {
        const uint32_t a = own[t], b = own[t + 1], c = own[t + 2];
        const Run ab = run(a, b), bc = run(b, c), ca = run(c, a);
        const int withFlats = (ab.first != ab.end) + (bc.first != bc.end) + (ca.first != ca.end);
        if (withFlats == 0) {
            triangles.push_back(origin[a]);
            triangles.push_back(origin[b]);
            triangles.push_back(origin[c]);
        } else if (withFlats == 1) {
            // The usual case: one outline edge with flat points, fanned from the corner across.
            if (ab.first != ab.end) Fan(origin[a], origin[b], origin[c], ab, triangles);
            else if (bc.first != bc.end) Fan(origin[b], origin[c], origin[a], bc, triangles);
            else Fan(origin[c], origin[a], origin[b], ca, triangles);
        } else {
            Split(origin[a], origin[b], origin[c], ab, bc, ca, triangles);
        }
    }
}

// Triangle a, b, c (the caller's indices) with flat points on a -> b only: a fan from c.
void SweepTriangulator::Fan(uint32_t a, uint32_t b, uint32_t c, Run ab, std::vector<uint32_t>& triangles) const
{
    for (uint32_t x = ab.first; x != ab.end; x = x + 1 < ab.hi ? x + 1 : ab.lo) {
        triangles.push_back(a);
        triangles.push_back(x);
        triangles.push_back(c);
        a = x;
    }
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
}

// Triangle a, b, c (the caller's indices) with flat points on its edges: each point on a -> b
// cuts off the triangle it makes with c (which takes c -> a's points along), then the rest turns
// to put its next edge with points first. Every part keeps the winding of the whole.
void SweepTriangulator::Split(uint32_t a, uint32_t b, uint32_t c, Run ab, Run bc, Run ca, std::vector<uint32_t>& triangles) const
{
    const Run none{0, 0, 0, 0};
    for (;;) {
        if (ab.first != ab.end) {
            const uint32_t x = ab.first;
            ab.first = x + 1 < ab.hi ? x + 1 : ab.lo;
            Split(c, a, x, ca, none, none, triangles);
            ca = none;
            a = x;
            continue;
        }
        if (bc.first != bc.end) {
            std::swap(a, b), std::swap(b, c); // a, b, c becomes b, c, a
            std::swap(ab, bc), std::swap(bc, ca);
            continue;
        }
        if (ca.first != ca.end) {
            std::swap(a, c), std::swap(b, c); // a, b, c becomes c, a, b
            std::swap(ab, ca), std::swap(bc, ca);
            continue;
        }
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
        return;
    }
}

// Sweep order: higher first along a slanted direction, and from west to east at the same height.
// Sections of grid-like meshes put long rows of points on lines along their axes; slanted, the
// sweep meets them one by one instead of as ties. A radix sort on the height rounded to 32 bits,
// then an insertion pass with the exact order for what the rounding tied (ties of the exact
// height go from west to east). False on a coordinate that
// is not finite or two points in the same place (rings that touch).
bool SweepTriangulator::SortByHeight()
{
    height.resize(n);
    across.resize(n);
    double lo = 0, hi = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const Point2d& p = pts[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
        const double h = height[i] = p.y * SLANT_COS + p.x * SLANT_SIN;
        across[i] = p.x * SLANT_COS - p.y * SLANT_SIN;
        lo = i ? std::min(lo, h) : h, hi = i ? std::max(hi, h) : h;
    }
    const double scale = hi > lo ? 4294967295.0 / (hi - lo) : 0;
    keys.resize(n);
    keys2.resize(n);
    for (uint32_t i = 0; i < n; ++i) keys[i] = uint64_t(std::min((hi - height[i]) * scale, 4294967295.0)) << 32 | i;
    constexpr int BITS = 11, SIZE = 1 << BITS;
    for (int shift = 32; shift < 64; shift += BITS) {
        histogram.assign(SIZE + 1, 0);
        for (uint64_t k : keys) ++histogram[((k >> shift) & (SIZE - 1)) + 1];
        for (int b = 0; b < SIZE; ++b) histogram[b + 1] += histogram[b];
        for (uint64_t k : keys) keys2[histogram[(k >> shift) & (SIZE - 1)]++] = k;
        keys.swap(keys2);
    }
    order.resize(n);
    for (uint32_t i = 0; i < n; ++i) order[i] = uint32_t(keys[i]);
    auto before = [&](uint32_t a, uint32_t b) {
        return height[a] > height[b] || (height[a] == height[b] && (across[a] < across[b] || (across[a] == across[b] && a < b)));
    };
    // Ties are few unless many points line up across the sweep; past a budget, a full sort.
    size_t moves = 0;
    for (uint32_t i = 1; i < n && moves <= 8 * size_t(n); ++i) {
        const uint32_t v = order[i];
        uint32_t j = i;
        for (; j > 0 && before(v, order[j - 1]); --j) order[j] = order[j - 1];
        order[j] = v;
        moves += i - j;
    }
    if (moves > 8 * size_t(n)) std::sort(order.begin(), order.end(), before);
    rank.resize(n);
    for (uint32_t i = 0; i < n; ++i) {
        rank[order[i]] = i;
        if (i > 0 && pts[order[i]].x == pts[order[i - 1]].x && pts[order[i]].y == pts[order[i - 1]].y) return false;
    }
    return true;
}

bool SweepTriangulator::Sweep()
{
    status.clear();
    helper.assign(n, NOTHING);
    merge.assign(n, 0);
    diagonals.clear();
    for (uint32_t v : order)
        if (!SweepCorner(v)) return false;
    return status.empty();
}

// How many edges of the status lie west of v (v is east of an edge running down when it is on
// the edge's left).
size_t SweepTriangulator::EdgesWestOf(uint32_t v) const
{
    size_t lo = 0, hi = status.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        const uint32_t u = status[mid];
        if (Orient(u, next[u], v) > 0) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

void SweepTriangulator::Diagonal(uint32_t a, uint32_t b)
{
    diagonals.push_back(a);
    diagonals.push_back(b);
}

// One corner of the sweep. Its kind follows from where its neighbours are (both lower: a start,
// or a split where the polygon lies on both sides; both higher: an end, or a merge; else on a
// west or east chain). A helper that is a merge corner gets its diagonal down to the next corner
// below it in the same stretch of the polygon.
bool SweepTriangulator::SweepCorner(uint32_t v)
{
    const uint32_t p = prev[v], q = next[v];
    const bool pLower = rank[p] > rank[v], qLower = rank[q] > rank[v];
    const double turn = Orient(p, v, q);
    auto settle = [&](uint32_t e) {
        if (merge[helper[e]]) Diagonal(v, helper[e]);
    };
    if (pLower == qLower && turn == 0) return false; // a spike
    if (pLower && qLower) {
        const size_t k = EdgesWestOf(v);
        if (turn < 0) { // split
            if (k == 0) return false;
            const uint32_t e = status[k - 1];
            Diagonal(v, helper[e]);
            helper[e] = v;
        }
        status.insert(status.begin() + std::ptrdiff_t(k), v);
        helper[v] = v;
        return true;
    }
    if (!pLower) {
        const auto it = std::find(status.begin(), status.end(), p);
        if (it == status.end()) return false;
        settle(p);
        if (qLower) { // on a west chain: v's edge takes the place of the one above it
            *it = v;
            helper[v] = v;
            return true;
        }
        const size_t at = size_t(it - status.begin());
        status.erase(it);
        if (turn > 0) return true; // end
        merge[v] = 1;
        if (at == 0) return false;
        // Edges of the status alternate with the upward edges between them: the one west of p's
        // is west of v.
        settle(status[at - 1]);
        helper[status[at - 1]] = v;
        return true;
    }
    const size_t k = EdgesWestOf(v); // on an east chain
    if (k == 0) return false;
    settle(status[k - 1]);
    helper[status[k - 1]] = v;
    return true;
}

// For each corner with diagonals, its ways out with their directions.
void SweepTriangulator::BuildTurns()
{
    outStart.assign(size_t(n) + 1, 0);
    for (uint32_t d : diagonals) ++outStart[d];
    // Room for the outline edge too at every corner that has a diagonal.
    uint32_t total = 0;
    for (uint32_t v = 0; v < n; ++v) {
        const uint32_t deg = outStart[v];
        outStart[v] = total;
        total += deg ? deg + 1 : 0;
    }
    outStart[n] = total;
    outs.resize(total);
    fill.assign(n, 0);
    auto add = [&](uint32_t from, uint32_t to, uint32_t edge) {
        outs[outStart[from] + fill[from]++] = Out{to, edge};
    };
    for (uint32_t v = 0; v < n; ++v)
        if (outStart[v + 1] > outStart[v]) add(v, next[v], v);
    for (uint32_t k = 0; k + 1 < diagonals.size(); k += 2) {
        add(diagonals[k], diagonals[k + 1], n + k);
        add(diagonals[k + 1], diagonals[k], n + k + 1);
    }
}

// Walking a piece with its inside on the left, arrived at `at` from `from`: the way out that turns
// least clockwise from the way back. Directions are compared by the sign of their cross product
// (the same test the sweep decided by), not by angles, which could round two apart ones together.
SweepTriangulator::Out SweepTriangulator::NextOut(uint32_t from, uint32_t at) const
{
    const uint32_t b = outStart[at], e = outStart[at + 1];
    if (b == e) return Out{next[at], at};
    // 0: less than half a turn clockwise from the way back, 1: half a turn or more.
    auto half = [&](uint32_t to) {
        const double c = Orient(at, from, to);
        if (c != 0) return c < 0 ? 0 : 1;
        const Point2d &p = pts[at], &f = pts[from], &t = pts[to];
        return (f.x - p.x) * (t.x - p.x) + (f.y - p.y) * (t.y - p.y) < 0 ? 1 : 2; // 2: the way back itself
    };
    uint32_t best = b;
    int bestHalf = half(outs[b].to);
    for (uint32_t k = b + 1; k < e; ++k) {
        const int h = half(outs[k].to);
        if (h < bestHalf || (h == bestHalf && Orient(at, outs[best].to, outs[k].to) > 0)) best = k, bestHalf = h;
    }
    return outs[best];
}

// Every piece the diagonals cut out, each walked once round and triangulated.
bool SweepTriangulator::TracePieces(std::vector<uint32_t>& triangles)
{
    BuildTurns();
    const size_t edges = size_t(n) + diagonals.size();
    used.assign(edges, 0);
    for (size_t h = 0; h < edges; ++h) {
        if (used[h]) continue;
        uint32_t from, at;
        if (h < n) from = uint32_t(h), at = next[h];
        else from = diagonals[h - n], at = diagonals[(h - n) ^ 1];
        piece.clear();
        for (uint32_t edge = uint32_t(h);;) {
            if (used[edge] || piece.size() > edges) return false; // the walk does not close
            used[edge] = 1;
            piece.push_back(from);
            const Out o = outStart[at] == outStart[at + 1] ? Out{next[at], at} : NextOut(from, at);
            from = at, at = o.to, edge = o.edge;
            if (edge == h) break;
        }
        if (!TriangulatePiece(triangles)) return false;
    }
    return true;
}

// The corners of `piece` (counter-clockwise, monotone in the sweep order) into `merged` in sweep
// order, each with its chain in `side`; false when the piece is not monotone after all.
bool SweepTriangulator::MergeChains()
{
    const size_t m = piece.size();
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < m; ++i) {
        if (rank[piece[i]] < rank[piece[top]]) top = i;
        if (rank[piece[i]] > rank[piece[bottom]]) bottom = i;
    }
    // Counter-clockwise from the top runs down the west chain; the other way, down the east one.
    merged.clear();
    side.clear();
    size_t w = top + 1 < m ? top + 1 : 0, e = top > 0 ? top - 1 : m - 1;
    merged.push_back(piece[top]);
    side.push_back(WEST);
    uint32_t lastW = rank[piece[top]], lastE = lastW;
    while (w != bottom || e != bottom) {
        const bool takeW = e == bottom || (w != bottom && rank[piece[w]] < rank[piece[e]]);
        const uint32_t v = takeW ? piece[w] : piece[e];
        uint32_t& last = takeW ? lastW : lastE;
        if (rank[v] <= last) return false;
        last = rank[v];
        merged.push_back(v);
        side.push_back(takeW ? WEST : EAST);
        if (takeW) w = w + 1 < m ? w + 1 : 0;
        else e = e > 0 ? e - 1 : m - 1;
    }
    if (rank[piece[bottom]] <= std::max(lastW, lastE)) return false;
    merged.push_back(piece[bottom]);
    return true;
}

// The piece in `piece`, its corners taken in sweep order and clipped off a stack of corners not
// yet in a triangle.
bool SweepTriangulator::TriangulatePiece(std::vector<uint32_t>& triangles)
{
    const size_t m = piece.size();
    if (m < 3) return false;
    auto put = [&](uint32_t a, uint32_t b, uint32_t c) {
        triangles.push_back(a);
        triangles.push_back(b);
        triangles.push_back(c);
    };
    if (m == 3) {
        put(piece[0], piece[1], piece[2]);
        return true;
    }
    if (!MergeChains()) return false;

    // A fan from corner u to the stack, u on chain s.
    auto fan = [&](uint32_t u, int s) {
        for (size_t i = 0; i + 1 < stack.size(); ++i) {
            const uint32_t a = merged[stack[i]], b = merged[stack[i + 1]];
            if (s == WEST) put(u, b, a);
            else put(u, a, b);
        }
    };
    // The stack is restarted in place: a list built on the frame and copied in whole is read back
    // wider than it was written, which stalls.
    stack.resize(2);
    stack[0] = 0, stack[1] = 1;
    for (uint32_t j = 2; j + 1 < merged.size(); ++j) {
        const uint32_t u = merged[j];
        const int s = side[j];
        if (s != side[stack.back()]) {
            fan(u, s);
            stack[0] = stack.back();
            stack.resize(2);
            stack[1] = j;
            continue;
        }
        uint32_t last = stack.back();
        stack.pop_back();
        while (!stack.empty()) {
            const uint32_t t = merged[stack.back()], l = merged[last];
            if (s == WEST ? Orient(t, l, u) <= 0 : Orient(u, l, t) <= 0) break;
            if (s == WEST) put(t, l, u);
            else put(u, l, t);
            last = stack.back();
            stack.pop_back();
        }
        stack.push_back(last);
        stack.push_back(j);
    }
    fan(merged.back(), side[stack.back()] == WEST ? EAST : WEST);
    return true;
}

// Twice the area of a, b, c over its longest edge squared: how far from a sliver it is (below
// zero when turned over).
double SweepTriangulator::Quality(uint32_t a, uint32_t b, uint32_t c) const
{
    const Point2d &p = pts[a], &q = pts[b], &r = pts[c];
    const double ab = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    const double bc = (r.x - q.x) * (r.x - q.x) + (r.y - q.y) * (r.y - q.y);
    const double ca = (p.x - r.x) * (p.x - r.x) + (p.y - r.y) * (p.y - r.y);
    return Orient(a, b, c) / std::max({ab, bc, ca});
}

bool SweepTriangulator::Sliver(uint32_t t) const
{
    const uint32_t a = own[t], b = own[t + 1], c = own[t + 2];
    const Point2d &p = pts[a], &q = pts[b], &r = pts[c];
    const double ab = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    const double bc = (r.x - q.x) * (r.x - q.x) + (r.y - q.y) * (r.y - q.y);
    const double ca = (p.x - r.x) * (p.x - r.x) + (p.y - r.y) * (p.y - r.y);
    return !(Orient(a, b, c) > SLIVER * std::max({ab, bc, ca}));
}

// Points in a row (hole corners along a grid line) can leave triangles with their tip on an edge.
// Each such sliver has an edge flipped with the triangle across it (its longest first) where that
// makes the worse of the two better; a few rounds, each of which must flip something (Covers
// lists the slivers to start from). False when
// slivers are left (their edges on the outline, or flips that would not help).
bool SweepTriangulator::MendSlivers()
{
    mark.assign(n, 0);
    nearCorner.clear();
    for (int round = 0; !slivers.empty(); ++round) {
        if (round == MEND_ROUNDS) return false;
        ListNearSlivers();
        changed.clear();
        for (uint32_t t : slivers) {
            if (!Sliver(t)) continue; // mended by a flip of its neighbour this round
            LongestLast(t);
            for (int edge = 0; edge < 3 && !Flip(t); ++edge) {
                const uint32_t c = own[t];
                own[t] = own[t + 1], own[t + 1] = own[t + 2], own[t + 2] = c;
            }
        }
        if (changed.empty()) return false;
        // Only the slivers and the triangles flips have made can be slivers now.
        changed.insert(changed.end(), slivers.begin(), slivers.end());
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        slivers.clear();
        for (uint32_t t : changed)
            if (Sliver(t)) slivers.push_back(t);
    }
    return true;
}

// Turns triangle t so that its longest edge comes last (tip, a, b).
void SweepTriangulator::LongestLast(uint32_t t)
{
    auto len2 = [&](uint32_t p, uint32_t q) {
        return (pts[p].x - pts[q].x) * (pts[p].x - pts[q].x) + (pts[p].y - pts[q].y) * (pts[p].y - pts[q].y);
    };
    for (int turn = 0; turn < 2; ++turn) {
        const uint32_t c = own[t], a = own[t + 1], b = own[t + 2];
        if (len2(a, b) >= len2(b, c) && len2(a, b) >= len2(c, a)) return;
        own[t] = a, own[t + 1] = b, own[t + 2] = c;
    }
}

// For every corner of a sliver, the triangles at it (nearStart/near, by the corner's place in
// `nearCorner`): the triangle across any sliver edge is among those at the edge's end.
void SweepTriangulator::ListNearSlivers()
{
    for (uint32_t v : nearCorner) mark[v] = 0; // the last round's
    nearCorner.clear();
    for (uint32_t t : slivers)
        for (int k = 0; k < 3; ++k)
            if (!mark[own[t + k]]) {
                nearCorner.push_back(own[t + k]);
                mark[own[t + k]] = uint32_t(nearCorner.size());
            }
    // One pass over the triangles for the (corner, triangle) pairs, then those few sorted by corner.
    pairs.clear();
    for (uint32_t t = 0; t < own.size(); ++t)
        if (const uint32_t m = mark[own[t]]) pairs.push_back(uint64_t(m - 1) << 32 | (t / 3 * 3));
    nearStart.assign(nearCorner.size() + 1, 0);
    for (uint64_t p : pairs) ++nearStart[(p >> 32) + 1];
    for (size_t k = 0; k < nearCorner.size(); ++k) nearStart[k + 1] += nearStart[k];
    near.resize(pairs.size());
    fill.assign(nearCorner.size(), 0);
    for (uint64_t p : pairs) {
        const uint32_t m = uint32_t(p >> 32);
        near[nearStart[m] + fill[m]++] = uint32_t(p);
    }
}

// Flips the edge a -> b of triangle t = (tip c, a, b) with the triangle d, b, a across it, making
// c, a, d and d, b, c, when that is a better pair.
bool SweepTriangulator::Flip(uint32_t t)
{
    const uint32_t c = own[t], a = own[t + 1], b = own[t + 2];
    if (next[a] == b || !mark[b]) return false; // on the outline, or no list of what is at b
    const uint32_t m = mark[b] - 1;
    for (uint32_t k = nearStart[m]; k < nearStart[m + 1]; ++k) {
        const uint32_t u = near[k];
        for (int e = 0; e < 3; ++e) {
            if (u == t || own[u + e] != b || own[u + (e + 1) % 3] != a) continue;
            const uint32_t d = own[u + (e + 2) % 3];
            const double before = std::min(Quality(c, a, b), Quality(d, b, a));
            if (!(std::min(Quality(c, a, d), Quality(d, b, c)) > before)) return false;
            if (Orient(c, a, d) <= 0 || Orient(d, b, c) <= 0) return false;
            own[t] = c, own[t + 1] = a, own[t + 2] = d;
            own[u] = d, own[u + 1] = b, own[u + 2] = c;
            changed.push_back(u);
            changed.push_back(t);
            return true;
        }
    }
    return false; // a flip earlier this round took the triangle across away: the next round looks again
}

// Whether the corners' triangles are as many as a triangulation of these rings has, none turned
// over by more than the noise, and together exactly as large as the polygon. Lists the slivers.
bool SweepTriangulator::Covers()
{
    if (own.size() / 3 != size_t(n) + 2 * (rings - 1) - 2) return false;
    double area = 0, length = 0;
    const Point2d o = pts[0];
    for (uint32_t i = 0; i < n; ++i) {
        const Point2d &a = pts[i], &b = pts[next[i]];
        area += (a.x - o.x) * (b.y - o.y) - (b.x - o.x) * (a.y - o.y);
        length += std::fabs(b.x - a.x) + std::fabs(b.y - a.y);
    }
    double sum = 0, flipped = 0;
    slivers.clear();
    for (uint32_t t = 0; t < own.size(); t += 3) {
        const Point2d &p = pts[own[t]], &q = pts[own[t + 1]], &r = pts[own[t + 2]];
        const double a = Orient(own[t], own[t + 1], own[t + 2]);
        sum += a;
        if (a < 0) flipped -= a;
        const double ab = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
        const double bc = (r.x - q.x) * (r.x - q.x) + (r.y - q.y) * (r.y - q.y);
        const double ca = (p.x - r.x) * (p.x - r.x) + (p.y - r.y) * (p.y - r.y);
        if (!(a > SLIVER * std::max({ab, bc, ca}))) slivers.push_back(t);
    }
    const double tol = 1e-9 * std::fabs(area) + 4 * flat * length;
    return flipped <= tol && std::fabs(sum - area) <= tol;
}

} // namespace engine::slicing
