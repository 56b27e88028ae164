#include "engine/slicing/QuickHull.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr uint32_t NONE = 0xffffffffu;
constexpr int MAX_HORIZON_DEPTH = 4096;
// i % 3 for small i without a division (MOD3[e + 1] is the corner after e).
constexpr int MOD3[6] = {0, 1, 2, 0, 1, 2};
} // namespace

double QuickHull::Distance(const Face& f, uint32_t p) const
{
    const P3& q = pts[p];
    return f.n.x * q.x + f.n.y * q.y + f.n.z * q.z + f.d;
}

uint32_t QuickHull::NewFace(uint32_t a, uint32_t b, uint32_t c)
{
    const P3 &pa = pts[a], &pb = pts[b], &pc = pts[c];
    double ux = pb.x - pa.x, uy = pb.y - pa.y, uz = pb.z - pa.z;
    double vx = pc.x - pa.x, vy = pc.y - pa.y, vz = pc.z - pa.z;
    P3 n{uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
    double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    Face& f = faces.emplace_back();
    f.v[0] = a;
    f.v[1] = b;
    f.v[2] = c;
    f.nb[0] = f.nb[1] = f.nb[2] = NONE;
    if (len > 0) {
        const double inv = 1.0 / len;
        f.n = P3{n.x * inv, n.y * inv, n.z * inv};
        f.d = -(f.n.x * pa.x + f.n.y * pa.y + f.n.z * pa.z);
    } else {
        // A sliver with no direction sees nothing; its neighbours still close the surface.
        f.n = P3{0, 0, 0};
        f.d = -1e300;
    }
    f.outside = NONE;
    f.visit = 0;
    f.alive = true;
    return uint32_t(faces.size() - 1);
}

// Puts the point at the head of one face's list, linked through nextOutside, so a point waits on
// at most one face. The face is queued only when its list was empty, which avoids an entry per
// point.
void QuickHull::AssignToFaces(uint32_t point, uint32_t firstFace, uint32_t endFace)
{
    // Any face the point is outside of will do: the hull is the same whichever one it waits on.
    uint32_t bestFace = NONE;
    for (uint32_t f = firstFace; f < endFace; ++f) {
        if (faces[f].alive && Distance(faces[f], point) > eps) {
            bestFace = f;
            break;
        }
    }
    if (bestFace == NONE) return; // inside the hull so far: never a corner
    if (faces[bestFace].outside == NONE) pending.push_back(bestFace);
    nextOutside[point] = faces[bestFace].outside;
    faces[bestFace].outside = point;
}

// Depth-first walk over the faces the eye sees, collecting the horizon edges in loop order.
bool QuickHull::Horizon(uint32_t eye, uint32_t face, int entry, int depth)
{
    if (depth > MAX_HORIZON_DEPTH) return false;
    faces[face].visit = visitStamp;
    visible.push_back(face);
    const int edgeCount = entry < 0 ? 3 : 2;
    for (int k = 0; k < edgeCount; ++k) {
        const int e = entry < 0 ? k : MOD3[entry + 1 + k];
        const uint32_t g = faces[face].nb[e];
        if (g == NONE) return false;
        if (faces[g].visit == visitStamp) continue;
        if (Distance(faces[g], eye) > eps) {
            const uint32_t a = faces[face].v[e], b = faces[face].v[MOD3[e + 1]];
            int twin = -1;
            for (int j = 0; j < 3; ++j)
                if (faces[g].v[j] == b && faces[g].v[MOD3[j + 1]] == a) twin = j;
            if (twin < 0 || !Horizon(eye, g, twin, depth + 1)) return false;
        } else {
            horizon.push_back(HorizonEdge{face, uint32_t(e)});
        }
    }
    return true;
}

void QuickHull::Flat(const Vector3* points, size_t count, ConvexHull& out) const
{
    out.vertices.assign(points, points + count);
    out.triangles.clear();
}

// Copies the points in double and sets the tolerance; false for a set with no extent.
bool QuickHull::LoadPoints(const Vector3* points, size_t count)
{
    pts.resize(count);
    P3 mn{points[0].x, points[0].y, points[0].z}, mx = mn;
    for (size_t i = 0; i < count; ++i) {
        P3 p{points[i].x, points[i].y, points[i].z};
        pts[i] = p;
        mn = P3{std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = P3{std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    }
    const double diag = std::sqrt((mx.x - mn.x) * (mx.x - mn.x) + (mx.y - mn.y) * (mx.y - mn.y) + (mx.z - mn.z) * (mx.z - mn.z));
    const double absMax = std::max({std::fabs(mn.x), std::fabs(mn.y), std::fabs(mn.z), std::fabs(mx.x), std::fabs(mx.y), std::fabs(mx.z)});
    // Points within this of a face count as on it: well above the float noise of the inputs, far
    // below anything a collider would notice.
    eps = 1e-6 * diag + 1e-7 * absMax;
    return diag > 0 && std::isfinite(diag);
}

namespace {
using P3 = QuickHull::P3;
P3 Sub(const P3& a, const P3& b) { return P3{a.x - b.x, a.y - b.y, a.z - b.z}; }
double Dot(const P3& a, const P3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
P3 Cross(const P3& a, const P3& b) { return P3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
} // namespace

// The corners of the first tetrahedron: the farthest pair among the axis extremes, then the
// farthest points from their line and from the plane of the three. False for a flat set.
bool QuickHull::InitialCorners(uint32_t count, uint32_t corner[4], double& side) const
{
    uint32_t ext[6] = {0, 0, 0, 0, 0, 0};
    for (uint32_t i = 0; i < count; ++i) {
        const P3& p = pts[i];
        if (p.x < pts[ext[0]].x) ext[0] = i;
        if (p.x > pts[ext[1]].x) ext[1] = i;
        if (p.y < pts[ext[2]].y) ext[2] = i;
        if (p.y > pts[ext[3]].y) ext[3] = i;
        if (p.z < pts[ext[4]].z) ext[4] = i;
        if (p.z > pts[ext[5]].z) ext[5] = i;
    }
    uint32_t i0 = ext[0], i1 = ext[1];
    double best = -1;
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b) {
            P3 d = Sub(pts[ext[a]], pts[ext[b]]);
            if (Dot(d, d) > best) {
                best = Dot(d, d);
                i0 = ext[a];
                i1 = ext[b];
            }
        }
    // Distances from the line compared squared and times the line's length squared: no root or
    // division per point.
    const P3 dir = Sub(pts[i1], pts[i0]);
    uint32_t i2 = NONE;
    best = eps * eps * Dot(dir, dir);
    for (uint32_t i = 0; i < count; ++i) {
        P3 c = Cross(Sub(pts[i], pts[i0]), dir);
        double d = Dot(c, c);
        if (d > best) {
            best = d;
            i2 = i;
        }
    }
    if (i2 == NONE) return false;
    P3 n = Cross(Sub(pts[i1], pts[i0]), Sub(pts[i2], pts[i0]));
    const double nLen = std::sqrt(Dot(n, n));
    n = P3{n.x / nLen, n.y / nLen, n.z / nLen};
    uint32_t i3 = NONE;
    best = eps;
    for (uint32_t i = 0; i < count; ++i) {
        double d = Dot(n, Sub(pts[i], pts[i0]));
        if (std::fabs(d) > best) {
            best = std::fabs(d);
            i3 = i;
            side = d;
        }
    }
    if (i3 == NONE) return false;
    corner[0] = i0, corner[1] = i1, corner[2] = i2, corner[3] = i3;
    return true;
}

// The four faces of the first tetrahedron, linked to each other, and every other point waiting on
// a face it is outside of.
void QuickHull::StartTetrahedron(const uint32_t corner[4], double side, uint32_t count)
{
    faces.clear();
    uint32_t a = corner[0], b = corner[1], c = corner[2];
    const uint32_t d = corner[3];
    if (side > 0) std::swap(b, c); // the base must face away from the fourth point
    NewFace(a, b, c);
    NewFace(b, a, d);
    NewFace(c, b, d);
    NewFace(a, c, d);
    for (uint32_t f = 0; f < 4; ++f)
        for (int e = 0; e < 3; ++e) {
            uint32_t u = faces[f].v[e], v = faces[f].v[(e + 1) % 3];
            for (uint32_t g = 0; g < 4; ++g)
                for (int j = 0; j < 3; ++j)
                    if (faces[g].v[j] == v && faces[g].v[(j + 1) % 3] == u) faces[f].nb[e] = g;
        }
    nextOutside.assign(count, NONE);
    pending.clear();
    for (uint32_t i = 0; i < count; ++i)
        if (i != corner[0] && i != corner[1] && i != corner[2] && i != corner[3]) AssignToFaces(i, 0, 4);
}

// The next face with points outside it, or NONE when the hull is done.
uint32_t QuickHull::NextPendingFace()
{
    while (!pending.empty()) {
        const uint32_t f = pending.back();
        pending.pop_back();
        if (faces[f].alive && faces[f].outside != NONE) return f;
    }
    return NONE;
}

// Grows the hull to the farthest point outside `face`: the faces that point sees go, a fan from it
// to their horizon takes their place, and their outside points wait on the new faces. False when
// the input is too tangled to give a clean horizon.
bool QuickHull::AddFarthestPoint(uint32_t face)
{
    uint32_t eye = faces[face].outside;
    double far = Distance(faces[face], eye);
    for (uint32_t p = nextOutside[eye]; p != NONE; p = nextOutside[p]) {
        double d = Distance(faces[face], p);
        if (d > far) {
            far = d;
            eye = p;
        }
    }

    ++visitStamp;
    visible.clear();
    horizon.clear();
    if (!Horizon(eye, face, -1, 0) || horizon.size() < 3) return false;
    for (size_t h = 0, n = horizon.size(); h < n; ++h) {
        const HorizonEdge& e0 = horizon[h];
        const HorizonEdge& e1 = horizon[h + 1 < n ? h + 1 : 0];
        if (faces[e0.face].v[MOD3[e0.edge + 1]] != faces[e1.face].v[e1.edge]) return false;
    }

    const uint32_t firstNew = uint32_t(faces.size());
    for (const HorizonEdge& h : horizon) {
        const uint32_t u = faces[h.face].v[h.edge], v = faces[h.face].v[MOD3[h.edge + 1]];
        const uint32_t g = faces[h.face].nb[h.edge];
        const uint32_t nf = NewFace(u, v, eye);
        faces[nf].nb[0] = g;
        Face& fg = faces[g];
        for (int j = 0; j < 3; ++j)
            if (fg.v[j] == v && fg.v[MOD3[j + 1]] == u) fg.nb[j] = nf;
    }
    const uint32_t newCount = uint32_t(horizon.size());
    for (uint32_t k = 0; k < newCount; ++k) {
        faces[firstNew + k].nb[1] = firstNew + (k + 1 < newCount ? k + 1 : 0);
        faces[firstNew + k].nb[2] = firstNew + (k > 0 ? k - 1 : newCount - 1);
    }

    orphans.clear();
    for (uint32_t f : visible) {
        faces[f].alive = false;
        for (uint32_t p = faces[f].outside; p != NONE; p = nextOutside[p])
            if (p != eye) orphans.push_back(p);
        faces[f].outside = NONE;
    }
    for (uint32_t p : orphans) AssignToFaces(p, firstNew, uint32_t(faces.size()));
    return true;
}

// The live faces into `out`, on the corners they use.
void QuickHull::Emit(const Vector3* points, size_t count, ConvexHull& out)
{
    remap.assign(count, NONE);
    for (const Face& f : faces) {
        if (!f.alive) continue;
        for (uint32_t v : f.v) {
            if (remap[v] == NONE) {
                remap[v] = uint32_t(out.vertices.size());
                out.vertices.push_back(points[v]);
            }
            out.triangles.push_back(remap[v]);
        }
    }
}

bool QuickHull::Build(const Vector3* points, size_t count, ConvexHull& out)
{
    out.vertices.clear();
    out.triangles.clear();
    uint32_t corner[4];
    double side = 0;
    if (count < 4 || !LoadPoints(points, count) || !InitialCorners(uint32_t(count), corner, side)) {
        Flat(points, count, out);
        return false;
    }
    StartTetrahedron(corner, side, uint32_t(count));
    for (uint32_t face = NextPendingFace(); face != NONE; face = NextPendingFace())
        if (!AddFarthestPoint(face)) {
            // Numerically tangled input: hand back the points; a collider builds its own hull from them.
            Flat(points, count, out);
            return false;
        }
    Emit(points, count, out);
    return true;
}

} // namespace engine
