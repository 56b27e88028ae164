#include "engine/slicing/internal/SideSplit.h"

#include "engine/slicing/internal/Lanes.h"
#include "engine/slicing/internal/TriangleWriter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>

namespace engine::slicing {

namespace {

// Vertices closer to the plane than this fraction of the mesh's size lie on it.
constexpr double RELATIVE_TOLERANCE = 1e-5;

struct Extent {
    float mn[3], mx[3];
};

// One sweep for the bounds, whether every vertex is finite (x + y + z is, checked through t - t,
// which is 0 just for finite t) and each vertex's distance to the plane. False on a non-finite one.
bool MeasureVertices(SliceWork& w, Extent& e)
{
    const uint32_t V = w.vertexCount;
    const Vector3* vs = w.src->vertices.data();
    w.dist.resize(V);
    double* ds = w.dist.data();
    const D3 n = w.n;
    const double d = w.d;
    const float inf = std::numeric_limits<float>::infinity();
    F4 mnx = Splat(inf), mny = mnx, mnz = mnx, mxx = -mnx, mxy = mxx, mxz = mxx, acc = Splat(0);
    const D4 nx = {n.x, n.x, n.x, n.x}, ny = {n.y, n.y, n.y, n.y}, nz = {n.z, n.z, n.z, n.z}, dd = {d, d, d, d};
    uint32_t i = 0;
    for (; i + 4 <= V; i += 4) {
        F4 x, y, z;
        LoadXyz4(vs + i, x, y, z);
        mnx = x < mnx ? x : mnx, mxx = mxx < x ? x : mxx;
        mny = y < mny ? y : mny, mxy = mxy < y ? y : mxy;
        mnz = z < mnz ? z : mnz, mxz = mxz < z ? z : mxz;
        const F4 t = x + y + z;
        acc += t - t;
        const D4 s = nx * __builtin_convertvector(x, D4) + ny * __builtin_convertvector(y, D4) +
                     nz * __builtin_convertvector(z, D4) + dd;
        std::memcpy(ds + i, &s, sizeof s);
    }
    e.mn[0] = std::min({mnx[0], mnx[1], mnx[2], mnx[3]}), e.mx[0] = std::max({mxx[0], mxx[1], mxx[2], mxx[3]});
    e.mn[1] = std::min({mny[0], mny[1], mny[2], mny[3]}), e.mx[1] = std::max({mxy[0], mxy[1], mxy[2], mxy[3]});
    e.mn[2] = std::min({mnz[0], mnz[1], mnz[2], mnz[3]}), e.mx[2] = std::max({mxz[0], mxz[1], mxz[2], mxz[3]});
    float bad = acc[0] + acc[1] + acc[2] + acc[3];
    for (; i < V; ++i) {
        const Vector3& v = vs[i];
        e.mn[0] = std::min(e.mn[0], v.x), e.mx[0] = std::max(e.mx[0], v.x);
        e.mn[1] = std::min(e.mn[1], v.y), e.mx[1] = std::max(e.mx[1], v.y);
        e.mn[2] = std::min(e.mn[2], v.z), e.mx[2] = std::max(e.mx[2], v.z);
        const float t = v.x + v.y + v.z;
        bad += t - t;
        ds[i] = n.x * v.x + n.y * v.y + n.z * v.z + d;
    }
    return bad == 0;
}

// Each vertex's side, within the tolerance; false unless both sides have one.
bool AssignSides(SliceWork& w)
{
    const uint32_t V = w.vertexCount;
    w.side.resize(V);
    int8_t* sd = w.side.data();
    const double* ds = w.dist.data();
    const double eps = w.eps;
    uint32_t above = 0, below = 0;
    for (uint32_t i = 0; i < V; ++i) {
        const double s = ds[i];
        const int8_t c = s > eps ? 1 : (s < -eps ? -1 : 0);
        sd[i] = c;
        above += c > 0;
        below += c < 0;
    }
    w.sideCount[UPPER] = above;
    w.sideCount[LOWER] = below;
    return above && below;
}

// The plane's 2D frame, centred where the mesh's centre projects onto it.
void SetPlaneFrame(SliceWork& w, const Extent& e)
{
    const D3 n = w.n;
    const D3 c{(double(e.mn[0]) + e.mx[0]) * 0.5, (double(e.mn[1]) + e.mx[1]) * 0.5, (double(e.mn[2]) + e.mx[2]) * 0.5};
    const double dc = n.x * c.x + n.y * c.y + n.z * c.z + w.d;
    w.origin = D3{c.x - n.x * dc, c.y - n.y * dc, c.z - n.z * dc};
    const D3 helper = std::fabs(n.x) < 0.9 ? D3{1, 0, 0} : D3{0, 1, 0};
    D3 u{helper.y * n.z - helper.z * n.y, helper.z * n.x - helper.x * n.z, helper.x * n.y - helper.y * n.x};
    const double ul = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    w.axisU = D3{u.x / ul, u.y / ul, u.z / ul};
    const D3 a = w.axisU;
    w.axisV = D3{n.y * a.z - n.z * a.y, n.z * a.x - n.x * a.z, n.x * a.y - n.y * a.x};
}

// The copying sweep of AssignSideVertices, with one loop body per kind of attribute the source has.
template <bool WithNormals, bool WithUv>
void CopySideVertices(SliceWork& w)
{
    Mesh& up = *w.piece[UPPER];
    Mesh& lo = *w.piece[LOWER];
    uint32_t* pl0 = w.place.data();
    const int8_t* sd = w.side.data();
    const Vector3* vs = w.src->vertices.data();
    const Vector3* ns = w.src->normals.data();
    const Vector2* ts = w.src->uv.data();
    Vector3 *pu = up.vertices.data(), *pl = lo.vertices.data();
    Vector3 *nu = up.normals.data(), *nl = lo.normals.data();
    Vector2 *tu = up.uv.data(), *tl = lo.uv.data();
    uint32_t iu = 0, il = 0, ip = 0;
    const Vector3 big{FLT_MAX, FLT_MAX, FLT_MAX};
    Vector3 mnU = big, mxU = -big, mnL = big, mxL = -big;
    for (uint32_t i = 0, V = w.vertexCount; i < V; ++i) {
        const int8_t s = sd[i];
        if (s > 0) {
            pl0[i] = iu | SliceWork::IN_UPPER;
            pu[iu] = vs[i];
            mnU = Vector3::Min(mnU, vs[i]);
            mxU = Vector3::Max(mxU, vs[i]);
            if constexpr (WithNormals) nu[iu] = ns[i];
            if constexpr (WithUv) tu[iu] = ts[i];
            ++iu;
        } else if (s < 0) {
            pl0[i] = il | SliceWork::IN_LOWER;
            pl[il] = vs[i];
            mnL = Vector3::Min(mnL, vs[i]);
            mxL = Vector3::Max(mxL, vs[i]);
            if constexpr (WithNormals) nl[il] = ns[i];
            if constexpr (WithUv) tl[il] = ts[i];
            ++il;
        } else {
            pl0[i] = ip++;
        }
    }
    w.sideMin[UPPER] = mnU, w.sideMax[UPPER] = mxU, w.sideMin[LOWER] = mnL, w.sideMax[LOWER] = mxL;
}

// Splits the triangles that are not wholly on one side, making crossing points and outline edges.
class MixedSplitter {
public:
    MixedSplitter(SliceWork& work, TriangleWriter* writers) : w(work), out(writers) {}

    // A triangle with corners on both sides or on the plane; sg holds their sides.
    [[gnu::noinline]] void Split(const uint32_t v[3], const int sg[3])
    {
        const int pos = (sg[0] > 0) + (sg[1] > 0) + (sg[2] > 0);
        const int neg = (sg[0] < 0) + (sg[1] < 0) + (sg[2] < 0);
        if (pos == 0 && neg == 0) InPlane(v);
        else if (neg == 0 || pos == 0) Touching(v, sg, neg == 0 ? UPPER : LOWER, 3 - pos - neg);
        else if (pos + neg == 2) OneOnPlane(v, sg);
        else OneAlone(v, sg);
    }

private:
    // Lying in the plane: it bounds the piece it faces away from.
    void InPlane(const uint32_t v[3])
    {
        const D3 a = Pos(v[0]), b = Pos(v[1]), c = Pos(v[2]);
        const D3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
        const D3 n = w.n;
        const double facing = n.x * (e1.y * e2.z - e1.z * e2.y) + n.y * (e1.z * e2.x - e1.x * e2.z) +
                              n.z * (e1.x * e2.y - e1.y * e2.x);
        const int k = facing >= 0 ? LOWER : UPPER;
        out[k].Put(Vert(k, v[0]), Vert(k, v[1]), Vert(k, v[2]));
        w.mirrored = false;
        for (int e = 0; e < 3; ++e) OnPlaneEdge(k, GeoOfVertex(v[e]), GeoOfVertex(v[(e + 1) % 3]));
    }

    // On side k, touching the plane at a vertex or along an edge (zero corners on it).
    void Touching(const uint32_t v[3], const int sg[3], int k, int zero)
    {
        out[k].Put(Vert(k, v[0]), Vert(k, v[1]), Vert(k, v[2]));
        if (zero != 2) return;
        w.mirrored = false;
        const int off = sg[0] != 0 ? 0 : (sg[1] != 0 ? 1 : 2);
        OnPlaneEdge(k, GeoOfVertex(v[(off + 1) % 3]), GeoOfVertex(v[(off + 2) % 3]));
    }

    // One vertex on the plane, the other two on opposite sides: a triangle on each side.
    void OneOnPlane(const uint32_t v[3], const int sg[3])
    {
        const int r = sg[0] == 0 ? 0 : (sg[1] == 0 ? 1 : 2);
        const uint32_t z = v[r], p = v[(r + 1) % 3], q = v[(r + 2) % 3];
        const int kp = w.side[p] > 0 ? UPPER : LOWER, kq = 1 - kp;
        const SliceWork::Cut& x = w.cuts[CutOf(p, q)];
        const uint32_t zp = Vert(kp, z), zq = Vert(kq, z);
        // Parts with two corners in one place (only a degenerate source triangle gives one) are
        // left out: their neighbours meet without them. A corner off the plane is never where one
        // on it is (the tolerance keeps them apart), so only the two on the plane are compared.
        if (!Same(kp, zp, x.out[kp])) {
            out[kp].Put(zp, Vert(kp, p), x.out[kp]);
            out[kq].Put(zq, x.out[kq], Vert(kq, q));
        }
        const uint32_t gz = GeoOfVertex(z);
        OnPlaneEdge(kp, x.geo, gz);
        OnPlaneEdge(kq, gz, x.geo);
    }

    // One vertex alone on its side: a triangle there and a quad on the other side.
    void OneAlone(const uint32_t v[3], const int sg[3])
    {
        const int r = (sg[1] == sg[2]) ? 0 : (sg[0] == sg[2] ? 1 : 2);
        const uint32_t l = v[r], b = v[(r + 1) % 3], c = v[(r + 2) % 3];
        const int kl = w.side[l] > 0 ? UPPER : LOWER, ko = 1 - kl;
        const uint32_t xab = CutOf(l, b);
        const uint32_t xca = CutOf(c, l);
        const SliceWork::Cut& cab = w.cuts[xab];
        const SliceWork::Cut& cca = w.cuts[xca];
        const uint32_t qa = cab.out[ko], qb = Vert(ko, b), qc = Vert(ko, c), qd = cca.out[ko];
        // As in OneOnPlane, only corners both on the plane or both off it can share a place.
        const bool crossingsMeet = Same(ko, qa, qd), sideMeet = Same(ko, qb, qc);
        if (!crossingsMeet) out[kl].Put(Vert(kl, l), cab.out[kl], cca.out[kl]);
        // Split the quad along its shorter diagonal.
        const std::vector<Vector3>& pv = w.piece[ko]->vertices;
        if ((pv[qa] - pv[qc]).SqrMagnitude() <= (pv[qb] - pv[qd]).SqrMagnitude()) {
            if (!sideMeet) out[ko].Put(qa, qb, qc);
            if (!crossingsMeet) out[ko].Put(qa, qc, qd);
        } else {
            if (!crossingsMeet) out[ko].Put(qa, qb, qd);
            if (!sideMeet) out[ko].Put(qb, qc, qd);
        }
        OnPlaneEdge(kl, cab.geo, cca.geo);
        OnPlaneEdge(ko, cca.geo, cab.geo);
    }

    D3 Pos(uint32_t i) const
    {
        const Vector3& v = w.src->vertices[i];
        return D3{v.x, v.y, v.z};
    }
    bool PosLess(uint32_t i, uint32_t j) const
    {
        const Vector3 &a = w.src->vertices[i], &b = w.src->vertices[j];
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    }

    // Source vertex i, on side k or on the plane, in piece k; a vertex on the plane is copied there
    // on first use.
    [[gnu::always_inline]] uint32_t Vert(int k, uint32_t i)
    {
        const uint32_t at = w.place[i];
        if (at & (SliceWork::IN_UPPER | SliceWork::IN_LOWER)) [[likely]]
            return at & SliceWork::PLACE_INDEX;
        return PlaneVert(k, i, at);
    }

    // A vertex on the plane in piece k, copied there on first use.
    [[gnu::noinline]] uint32_t PlaneVert(int k, uint32_t i, uint32_t at)
    {
        uint32_t& r = w.planeRemap[k][at];
        if (r == NONE) {
            Mesh& m = *w.piece[k];
            r = uint32_t(m.vertices.size());
            m.vertices.push_back(w.src->vertices[i]);
            if (w.hasNormals) m.normals.push_back(w.src->normals[i]);
            if (w.hasUv) m.uv.push_back(w.src->uv[i]);
        }
        return r;
    }

    uint32_t GeoOfVertex(uint32_t i)
    {
        uint32_t& g = w.planeGeo[w.place[i]]; // only vertices on the plane are outline points
        if (g == NONE) g = w.GeoAt(w.src->vertices[i]);
        return g;
    }

    // The crossing point on edge (i, j), whose ends lie strictly on opposite sides.
    [[gnu::always_inline]] uint32_t CutOf(uint32_t i, uint32_t j)
    {
        const uint32_t a = std::min(i, j), b = std::max(i, j);
        for (uint32_t c = w.cutHead[a]; c != NONE; c = w.cuts[c].next)
            if (w.cuts[c].b == b) return c;
        return MakeCut(a, b);
    }

    // The crossing point on edge (a, b), a < b, met for the first time.
    [[gnu::noinline]] uint32_t MakeCut(uint32_t a, uint32_t b)
    {
        const uint32_t fresh = uint32_t(w.cuts.size());

        // Interpolate from the end that comes first by position: copies of the same edge on a UV
        // seam then land on exactly the same point.
        uint32_t p = a, q = b;
        if (PosLess(q, p)) std::swap(p, q);
        const double t = w.dist[p] / (w.dist[p] - w.dist[q]);
        const D3 pp = Pos(p), pq = Pos(q);
        const Vector3 xf{float(pp.x + (pq.x - pp.x) * t), float(pp.y + (pq.y - pp.y) * t), float(pp.z + (pq.z - pp.z) * t)};
        Vector3 nf;
        Vector2 uvf;
        if (w.hasNormals) {
            const Vector3 &np = w.src->normals[p], &nq = w.src->normals[q];
            nf = np + (nq - np) * float(t);
            float len = nf.Magnitude();
            if (len > 1e-12f) nf = nf / len;
        }
        if (w.hasUv) {
            const Vector2 &up = w.src->uv[p], &uq = w.src->uv[q];
            uvf = up + (uq - up) * float(t);
        }
        uint32_t outs[2];
        for (int k = 0; k < 2; ++k) {
            Mesh& m = *w.piece[k];
            outs[k] = uint32_t(m.vertices.size());
            m.vertices.push_back(xf);
            if (w.hasNormals) m.normals.push_back(nf);
            if (w.hasUv) m.uv.push_back(uvf);
        }
        const uint32_t geo = w.GeoAt(xf);
        // Filled in place, field by field: a copy built on the stack first is read back wider
        // than it was written, which stalls.
        SliceWork::Cut& c = w.cuts.emplace_back();
        c.a = a;
        c.b = b;
        c.out[0] = outs[0];
        c.out[1] = outs[1];
        c.geo = geo;
        c.next = w.cutHead[a];
        w.cutHead[a] = fresh;
        return fresh;
    }

    // A triangle edge of piece k lying on the plane; the cap runs along it the other way.
    void OnPlaneEdge(int k, uint32_t fromGeo, uint32_t toGeo)
    {
        if (fromGeo != toGeo) w.segs[k].push_back(SliceWork::Seg{toGeo, fromGeo});
    }

    // Whether vertices a and b of piece k are in the same place.
    bool Same(int k, uint32_t a, uint32_t b) const
    {
        const Vector3* v = w.piece[k]->vertices.data();
        return v[a] == v[b];
    }

    SliceWork& w;
    TriangleWriter* out;
};

// The triangles of one source sub-mesh into the same sub-mesh of each piece.
void SplitSubMesh(SliceWork& w, size_t s, MixedSplitter& mixed, TriangleWriter* out)
{
    const uint32_t V = w.vertexCount;
    const uint32_t* at = w.place.data();
    const uint32_t* tris = w.src->subMeshes[s].data();
    const size_t count = w.src->subMeshes[s].size() / 3 * 3;
    out[UPPER].Start(w.piece[UPPER]->subMeshes[s]);
    out[LOWER].Start(w.piece[LOWER]->subMeshes[s]);
    // Most triangles lie on one side: they are copied through local cursors, which go back to the
    // writers around the rest.
    uint32_t *up = out[UPPER].data, *lo = out[LOWER].data;
    size_t nu = 0, nl = 0, roomU = out[UPPER].room, roomL = out[LOWER].room;
    for (size_t t = 0; t < count; t += 3) {
        const uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
        if (a >= V || b >= V || c >= V) continue; // broken index: the triangle is not there
        if (a == b || b == c || a == c) continue; // no area, no edges worth keeping
        const uint32_t pa = at[a], pb = at[b], pc = at[c];
        const uint32_t all = pa & pb & pc;
        constexpr uint32_t IDX = SliceWork::PLACE_INDEX;
        if ((all & SliceWork::IN_UPPER) && nu + 3 <= roomU) {
            up[nu] = pa & IDX, up[nu + 1] = pb & IDX, up[nu + 2] = pc & IDX;
            nu += 3;
            continue;
        }
        if ((all & SliceWork::IN_LOWER) && nl + 3 <= roomL) {
            lo[nl] = pa & IDX, lo[nl + 1] = pb & IDX, lo[nl + 2] = pc & IDX;
            nl += 3;
            continue;
        }
        out[UPPER].n = nu;
        out[LOWER].n = nl;
        // A source triangle gives each piece at most two.
        out[UPPER].Ensure(6);
        out[LOWER].Ensure(6);
        if (all & SliceWork::IN_UPPER) {
            out[UPPER].Put(pa & IDX, pb & IDX, pc & IDX);
        } else if (all & SliceWork::IN_LOWER) {
            out[LOWER].Put(pa & IDX, pb & IDX, pc & IDX);
        } else {
            const uint32_t v[3] = {a, b, c};
            const int sg[3] = {w.side[a], w.side[b], w.side[c]};
            mixed.Split(v, sg);
        }
        up = out[UPPER].data, lo = out[LOWER].data;
        nu = out[UPPER].n, nl = out[LOWER].n;
        roomU = out[UPPER].room, roomL = out[LOWER].room;
    }
    out[UPPER].n = nu;
    out[LOWER].n = nl;
    w.triangleCount[UPPER] += uint32_t(out[UPPER].Finish());
    w.triangleCount[LOWER] += uint32_t(out[LOWER].Finish());
}

} // namespace

bool ClassifyVertices(SliceWork& w, const Plane& plane)
{
    if (w.vertexCount == 0) return false;
    const D3 pn{plane.normal.x, plane.normal.y, plane.normal.z};
    const double len = std::sqrt(pn.x * pn.x + pn.y * pn.y + pn.z * pn.z);
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(plane.distance)) return false;
    w.n = D3{pn.x / len, pn.y / len, pn.z / len};
    w.d = double(plane.distance) / len;

    Extent e;
    if (!MeasureVertices(w, e)) return false; // a position that is not finite
    w.size = std::max({double(e.mx[0]) - e.mn[0], double(e.mx[1]) - e.mn[1], double(e.mx[2]) - e.mn[2]});
    double absMax = 0;
    for (int a = 0; a < 3; ++a) absMax = std::max({absMax, std::fabs(double(e.mn[a])), std::fabs(double(e.mx[a]))});
    if (!(w.size > 0)) return false;
    // Relative to the mesh's size, plus a few float steps at its distance from the origin (the
    // positions themselves are no finer than that).
    w.eps = RELATIVE_TOLERANCE * w.size + 2.0 * FLT_EPSILON * absMax;
    w.noise = 8.0 * FLT_EPSILON * absMax + 1e-9 * w.size;
    if (!AssignSides(w)) return false;
    SetPlaneFrame(w, e);
    return true;
}

void AssignSideVertices(SliceWork& w)
{
    w.place.resize(w.vertexCount);
    const uint32_t onPlane = w.vertexCount - w.sideCount[UPPER] - w.sideCount[LOWER];
    for (auto& r : w.planeRemap) r.assign(onPlane, NONE);
    w.planeGeo.assign(onPlane, NONE);
    for (int k = 0; k < 2; ++k) {
        Mesh& m = *w.piece[k];
        m.vertices.resize(w.sideCount[k]);
        if (w.hasNormals) m.normals.resize(w.sideCount[k]);
        if (w.hasUv) m.uv.resize(w.sideCount[k]);
    }
    if (w.hasNormals && w.hasUv) CopySideVertices<true, true>(w);
    else if (w.hasNormals) CopySideVertices<true, false>(w);
    else if (w.hasUv) CopySideVertices<false, true>(w);
    else CopySideVertices<false, false>(w);
}

void SplitTriangles(SliceWork& w)
{
    TriangleWriter out[2];
    MixedSplitter mixed(w, out);
    for (size_t s = 0; s < w.src->subMeshes.size(); ++s) SplitSubMesh(w, s, mixed, out);
}

} // namespace engine::slicing
