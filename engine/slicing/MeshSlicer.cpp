#include "engine/slicing/MeshSlicer.h"

#include "engine/slicing/PolygonTriangulator.h"
#include "engine/slicing/QuickHull.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

namespace engine {

namespace {

constexpr uint32_t NONE = 0xffffffffu;
constexpr int UPPER = 0;
constexpr int LOWER = 1;
// Vertices closer to the plane than this fraction of the mesh's size lie on it.
constexpr double RELATIVE_TOLERANCE = 1e-5;
// Grid used to pick hull candidates from a big piece: the farthest vertex from the centre per cell.
constexpr int HULL_GRID = 6;
static_assert(HULL_GRID * HULL_GRID * HULL_GRID <= int(MeshSlicer::MAX_HULL_POINTS));

uint64_t Mix(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

uint32_t FloatBits(float f)
{
    f += 0.0f; // -0 and +0 are the same point
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Open-addressing map from a 64-bit hash key to a small index; cleared in O(1) by a stamp so that a
// steady stream of cuts never reallocates it. Keys are compared by the caller through `same`.
class IndexTable {
public:
    void Reset(size_t expected)
    {
        size_t want = 64;
        while (want < expected * 2) want <<= 1;
        if (slots.size() < want) {
            slots.assign(want, Slot{});
            stamp = 0;
        }
        mask = slots.size() - 1;
        count = 0;
        if (++stamp == 0) { // wrapped: forget every slot for real
            for (Slot& s : slots) s.stamp = 0;
            stamp = 1;
        }
    }
    // The value stored under `hash` for which same(value) holds, or NONE after remembering `fresh`.
    template <class Same>
    uint32_t FindOrInsert(uint64_t hash, uint32_t fresh, Same same)
    {
        if ((count + 1) * 2 > slots.size()) Grow();
        size_t i = size_t(Mix(hash)) & mask;
        for (;;) {
            Slot& s = slots[i];
            if (s.stamp != stamp) {
                s = Slot{hash, fresh, stamp};
                ++count;
                return NONE;
            }
            if (s.hash == hash && same(s.value)) return s.value;
            i = (i + 1) & mask;
        }
    }

private:
    struct Slot {
        uint64_t hash = 0;
        uint32_t value = 0;
        uint32_t stamp = 0;
    };
    void Grow()
    {
        std::vector<Slot> old;
        old.swap(slots);
        slots.assign(old.size() * 2, Slot{});
        mask = slots.size() - 1;
        uint32_t oldStamp = stamp;
        stamp = 1;
        for (const Slot& s : old) {
            if (s.stamp != oldStamp) continue;
            size_t i = size_t(Mix(s.hash)) & mask;
            while (slots[i].stamp == stamp) i = (i + 1) & mask;
            slots[i] = Slot{s.hash, s.value, stamp};
        }
    }
    std::vector<Slot> slots;
    size_t mask = 0;
    size_t count = 0;
    uint32_t stamp = 0;
};

struct D3 {
    double x, y, z;
};

// Four lanes at a time, for the sweeps over every vertex (the compiler's vector extension: plain
// instructions where the target has no vectors).
using F4 = float __attribute__((vector_size(16)));
using I4 = int32_t __attribute__((vector_size(16)));
using D4 = double __attribute__((vector_size(32)));
static_assert(sizeof(Vector3) == 3 * sizeof(float));

F4 Splat(float v) { return F4{v, v, v, v}; }

// The coordinates of v[0..3], regrouped into x, y and z lanes.
void LoadXyz4(const Vector3* v, F4& x, F4& y, F4& z)
{
    F4 a, b, d;
    std::memcpy(&a, &v[0].x, sizeof a); // x0 y0 z0 x1
    std::memcpy(&b, &v[1].y, sizeof b); // y1 z1 x2 y2
    std::memcpy(&d, &v[2].z, sizeof d); // z2 x3 y3 z3
    x = __builtin_shufflevector(__builtin_shufflevector(a, b, 0, 3, 6, 0), d, 0, 1, 2, 5);
    y = __builtin_shufflevector(__builtin_shufflevector(a, b, 1, 4, 7, 0), d, 0, 1, 2, 6);
    z = __builtin_shufflevector(__builtin_shufflevector(a, b, 2, 5, 0, 0), d, 0, 1, 4, 7);
}

// Writes triangles over an index list from its start, growing it only when the list it had is
// full: a list reused from an earlier cut keeps its room and nothing is zeroed again, and a
// triangle costs three stores instead of three checked appends. Finish cuts the list to what was
// written.
struct TriangleWriter {
    std::vector<uint32_t>* list = nullptr;
    uint32_t* data = nullptr;
    size_t room = 0, n = 0;

    void Start(std::vector<uint32_t>& l)
    {
        list = &l;
        data = l.data();
        room = l.size();
        n = 0;
    }
    // Room for `count` more indices.
    void Ensure(size_t count)
    {
        if (n + count > room) Grow(count);
    }
    void Put(uint32_t a, uint32_t b, uint32_t c)
    {
        data[n] = a;
        data[n + 1] = b;
        data[n + 2] = c;
        n += 3;
    }
    size_t Finish()
    {
        list->resize(n);
        return n / 3;
    }
    [[gnu::noinline]] void Grow(size_t count)
    {
        size_t want = std::max(n + count, room + room / 4 + 1024);
        if (n + count <= list->capacity()) want = std::min(want, list->capacity()); // no new block
        list->resize(want);
        data = list->data();
        room = want;
    }
};

} // namespace

struct MeshSlicer::Impl {
    // The source and where the pieces go.
    const Mesh* src = nullptr;
    Mesh* piece[2] = {nullptr, nullptr};
    bool hasNormals = false, hasUv = false;
    uint32_t vertexCount = 0;

    // The plane in the mesh's space, in double so far-off meshes classify like near ones.
    D3 n{0, 1, 0};
    double d = 0;
    double eps = 0;
    double size = 1;
    double noise = 0; // how far float positions may stray from where they were computed
    D3 origin{0, 0, 0}, axisU{1, 0, 0}, axisV{0, 0, 1}; // 2D frame on the plane; cross(U, V) = n

    std::vector<double> dist;
    std::vector<int8_t> side;
    uint32_t sideCount[2] = {0, 0}; // vertices strictly above, strictly below
    std::vector<uint32_t> remap[2];
    std::vector<uint32_t> vertexGeo;

    // A crossing point: one per source edge (by vertex index), with a vertex in each piece.
    struct Cut {
        uint32_t a, b; // edge, a < b
        uint32_t out[2];
        uint32_t geo;
    };
    std::vector<Cut> cuts;
    IndexTable cutTable;

    // A point of the cut outline, by its exact position: seam copies of a vertex or of an edge (same
    // place, other normal or UV) share it, so outlines close across UV seams, and a crossing point
    // that lands exactly on a vertex of a degenerate source triangle is that vertex.
    struct Geo {
        uint32_t key[3];
        D3 p;
        double u, v;
        uint32_t cap[2];
    };
    std::vector<Geo> geos;
    IndexTable geoTable;

    // Directed outline edges per piece, in the winding of that piece's cap.
    struct Seg {
        uint32_t from, to;
    };
    std::vector<Seg> segs[2];
    uint32_t triangleCount[2] = {0, 0};
    // Every outline edge of one piece is an edge of the other run the other way (nothing of the
    // mesh lies on the plane): the upper cap is then the lower one turned over.
    bool mirrored = true;

    // Cap building.
    std::vector<uint32_t> outStart, outEdges, onPath, path;
    std::vector<int32_t> netOut;
    std::vector<uint32_t> openEnds, openStarts, alias;
    std::vector<uint8_t> edgeDone;
    std::vector<uint32_t> loopPoints, loopStart;
    std::vector<double> loopArea;
    std::vector<uint32_t> loopParent;
    std::vector<double> loopBox; // per loop: least and greatest u (mirrored), v
    // A big outer loop's edges by rows of v: rowStart (per row, from rowBase) into rowEdges (from
    // edgeBase), each edge named by the loop point it ends at.
    struct RowIndex {
        uint32_t rowBase = 0, edgeBase = 0, rows = 0;
        double v0 = 0, inv = 0;
    };
    std::vector<RowIndex> rowIndex;
    std::vector<uint32_t> rowStart, rowEdges, rowFill, outerLoops, childStart, children;
    std::vector<Point2d> ringPts;
    std::vector<uint32_t> ringStarts, ringGeo, capTris, orphanVerts;
    PolygonTriangulator triangulator;
    // The lower cap as built: where its triangles and vertices start, and each vertex's point
    // (orphan-cap vertices face the other way).
    struct CapCorner {
        uint32_t geo;
        bool orphan;
    };
    std::vector<CapCorner> capCorners;
    size_t capTriBegin = 0;
    uint32_t capVertexBegin = 0;
    uint32_t capStart[2] = {0, 0}; // per piece, where its cap vertices begin (copies of outline points)
    Vector3 sideMin[2], sideMax[2]; // bounds of each piece's side vertices
    bool capOpen = false; // outlines ran out without closing (or closed only by joining ends)

    // Convex hulls.
    QuickHull quickHull;
    std::vector<Vector3> hullInput;
    std::vector<uint32_t> cellBest, vertexCell;
    std::vector<float> cellDist, vertexDist;

    bool Run(const Mesh& mesh, const Plane& plane, int capSubMesh, SlicedHull& out, bool buildHulls);
    bool Classify(const Plane& plane);
    void AssignSideVertices();
    void SplitTriangles();
    [[gnu::noinline]] void SplitMixed(const uint32_t v[3], const int sg[3], TriangleWriter w[2]);
    bool JoinOpenEnds(int k);
    void BuildCap(int k, int capIndex);
    void MirrorCap(int capIndex);
    void EmitLoop(int k, size_t from);
    void BuildHull(int k, ConvexHull& hull);

    uint32_t Vert(int k, uint32_t i)
    {
        uint32_t& r = remap[k][i];
        if (r == NONE) {
            Mesh& m = *piece[k];
            r = uint32_t(m.vertices.size());
            m.vertices.push_back(src->vertices[i]);
            if (hasNormals) m.normals.push_back(src->normals[i]);
            if (hasUv) m.uv.push_back(src->uv[i]);
        }
        return r;
    }

    D3 Pos(uint32_t i) const
    {
        const Vector3& v = src->vertices[i];
        return D3{v.x, v.y, v.z};
    }
    bool PosLess(uint32_t i, uint32_t j) const
    {
        const Vector3 &a = src->vertices[i], &b = src->vertices[j];
        if (a.x != b.x) return a.x < b.x;
        if (a.y != b.y) return a.y < b.y;
        return a.z < b.z;
    }

    uint32_t GeoAt(const Vector3& pos)
    {
        const uint32_t key[3] = {FloatBits(pos.x), FloatBits(pos.y), FloatBits(pos.z)};
        const uint64_t h = Mix((uint64_t(key[0]) << 32 | key[1]) ^ Mix(key[2] + 0x9e3779b97f4a7c15ull));
        const uint32_t fresh = uint32_t(geos.size());
        uint32_t found = geoTable.FindOrInsert(h, fresh, [&](uint32_t g) { return std::memcmp(geos[g].key, key, sizeof key) == 0; });
        if (found != NONE) return found;
        Geo g;
        std::memcpy(g.key, key, sizeof key);
        g.p = D3{pos.x, pos.y, pos.z};
        const D3 r{g.p.x - origin.x, g.p.y - origin.y, g.p.z - origin.z};
        g.u = r.x * axisU.x + r.y * axisU.y + r.z * axisU.z;
        g.v = r.x * axisV.x + r.y * axisV.y + r.z * axisV.z;
        g.cap[0] = g.cap[1] = NONE;
        geos.push_back(g);
        return fresh;
    }

    uint32_t GeoOfVertex(uint32_t i)
    {
        uint32_t& g = vertexGeo[i];
        if (g == NONE) g = GeoAt(src->vertices[i]);
        return g;
    }

    // The crossing point on edge (i, j), whose ends lie strictly on opposite sides.
    uint32_t CutOf(uint32_t i, uint32_t j)
    {
        const uint32_t a = std::min(i, j), b = std::max(i, j);
        const uint32_t fresh = uint32_t(cuts.size());
        uint32_t found = cutTable.FindOrInsert((uint64_t(a) << 32) | b, fresh,
                                               [&](uint32_t c) { return cuts[c].a == a && cuts[c].b == b; });
        if (found != NONE) return found;

        // Interpolate from the end that comes first by position: copies of the same edge on a UV
        // seam then land on exactly the same point.
        uint32_t p = a, q = b;
        if (PosLess(q, p)) std::swap(p, q);
        const double t = dist[p] / (dist[p] - dist[q]);
        const D3 pp = Pos(p), pq = Pos(q);
        const D3 x{pp.x + (pq.x - pp.x) * t, pp.y + (pq.y - pp.y) * t, pp.z + (pq.z - pp.z) * t};
        const Vector3 xf{float(x.x), float(x.y), float(x.z)};
        Vector3 nf;
        Vector2 uvf;
        if (hasNormals) {
            const Vector3 &np = src->normals[p], &nq = src->normals[q];
            const float tf = float(t);
            nf = np + (nq - np) * tf;
            float len = nf.Magnitude();
            if (len > 1e-12f) nf = nf / len;
        }
        if (hasUv) {
            const Vector2 &up = src->uv[p], &uq = src->uv[q];
            uvf = up + (uq - up) * float(t);
        }
        Cut c;
        c.a = a;
        c.b = b;
        for (int k = 0; k < 2; ++k) {
            Mesh& m = *piece[k];
            c.out[k] = uint32_t(m.vertices.size());
            m.vertices.push_back(xf);
            if (hasNormals) m.normals.push_back(nf);
            if (hasUv) m.uv.push_back(uvf);
        }
        c.geo = GeoAt(xf);
        cuts.push_back(c);
        return fresh;
    }

    // A triangle edge of piece k lying on the plane; the cap runs along it the other way.
    void OnPlaneEdge(int k, uint32_t fromGeo, uint32_t toGeo)
    {
        if (fromGeo != toGeo) segs[k].push_back(Seg{toGeo, fromGeo});
    }

    void Tri(TriangleWriter& out, uint32_t a, uint32_t b, uint32_t c) { out.Put(a, b, c); }

    // A part of a split triangle; a part with two corners in the same place (only a degenerate
    // source triangle gives one) is left out, its neighbours meet without it.
    void Part(int k, TriangleWriter& out, uint32_t a, uint32_t b, uint32_t c)
    {
        const std::vector<Vector3>& v = piece[k]->vertices;
        if (v[a] == v[b] || v[b] == v[c] || v[a] == v[c]) return;
        out.Put(a, b, c);
    }
};

MeshSlicer::MeshSlicer() : impl(std::make_unique<Impl>()) {}
MeshSlicer::~MeshSlicer() = default;

std::optional<SlicedHull> MeshSlicer::Slice(const Mesh& mesh, const Plane& localPlane, int capSubMesh)
{
    SlicedHull hull;
    if (!SliceInto(mesh, localPlane, capSubMesh, hull)) return std::nullopt;
    return hull;
}

bool MeshSlicer::SliceInto(const Mesh& mesh, const Plane& localPlane, int capSubMesh, SlicedHull& out)
{
    // Reuse the output meshes only when no one else holds them and they are not the source.
    for (MeshPtr* m : {&out.upperMesh, &out.lowerMesh})
        if (!*m || m->use_count() > 1 || m->get() == &mesh) *m = std::make_shared<Mesh>();
    return impl->Run(mesh, localPlane, capSubMesh, out, buildConvexHulls);
}

bool MeshSlicer::Impl::Classify(const Plane& plane)
{
    const uint32_t V = vertexCount;
    const Vector3* vs = src->vertices.data();
    if (V == 0) return false;
    D3 pn{plane.normal.x, plane.normal.y, plane.normal.z};
    const double len = std::sqrt(pn.x * pn.x + pn.y * pn.y + pn.z * pn.z);
    if (!(len > 0) || !std::isfinite(len) || !std::isfinite(plane.distance)) return false;
    n = D3{pn.x / len, pn.y / len, pn.z / len};
    d = double(plane.distance) / len;

    // One sweep for the bounds, whether every vertex is finite (x + y + z is, checked through
    // t - t, which is 0 just for finite t) and each vertex's distance to the plane.
    dist.resize(V);
    double* ds = dist.data();
    float mn[3], mx[3];
    float bad = 0;
    {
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
        mn[0] = std::min({mnx[0], mnx[1], mnx[2], mnx[3]}), mx[0] = std::max({mxx[0], mxx[1], mxx[2], mxx[3]});
        mn[1] = std::min({mny[0], mny[1], mny[2], mny[3]}), mx[1] = std::max({mxy[0], mxy[1], mxy[2], mxy[3]});
        mn[2] = std::min({mnz[0], mnz[1], mnz[2], mnz[3]}), mx[2] = std::max({mxz[0], mxz[1], mxz[2], mxz[3]});
        bad = acc[0] + acc[1] + acc[2] + acc[3];
        for (; i < V; ++i) {
            const Vector3& v = vs[i];
            mn[0] = std::min(mn[0], v.x), mx[0] = std::max(mx[0], v.x);
            mn[1] = std::min(mn[1], v.y), mx[1] = std::max(mx[1], v.y);
            mn[2] = std::min(mn[2], v.z), mx[2] = std::max(mx[2], v.z);
            const float t = v.x + v.y + v.z;
            bad += t - t;
            ds[i] = n.x * v.x + n.y * v.y + n.z * v.z + d;
        }
    }
    if (!(bad == 0)) return false; // a position that is not finite
    size = std::max({double(mx[0]) - mn[0], double(mx[1]) - mn[1], double(mx[2]) - mn[2]});
    const double absMax = std::max({std::fabs(double(mn[0])), std::fabs(double(mn[1])), std::fabs(double(mn[2])),
                                    std::fabs(double(mx[0])), std::fabs(double(mx[1])), std::fabs(double(mx[2]))});
    if (!(size > 0)) return false;
    // Relative to the mesh's size, plus a few float steps at its distance from the origin (the
    // positions themselves are no finer than that).
    eps = RELATIVE_TOLERANCE * size + 2.0 * FLT_EPSILON * absMax;
    noise = 8.0 * FLT_EPSILON * absMax + 1e-9 * size;

    side.resize(V);
    int8_t* sd = side.data();
    uint32_t above = 0, below = 0;
    for (uint32_t i = 0; i < V; ++i) {
        const double s = ds[i];
        const int8_t c = s > eps ? 1 : (s < -eps ? -1 : 0);
        sd[i] = c;
        above += c > 0;
        below += c < 0;
    }
    sideCount[UPPER] = above;
    sideCount[LOWER] = below;
    if (!above || !below) return false;

    // The plane's 2D frame, centred where the mesh's centre projects onto it.
    const D3 c{(double(mn[0]) + mx[0]) * 0.5, (double(mn[1]) + mx[1]) * 0.5, (double(mn[2]) + mx[2]) * 0.5};
    const double dc = n.x * c.x + n.y * c.y + n.z * c.z + d;
    origin = D3{c.x - n.x * dc, c.y - n.y * dc, c.z - n.z * dc};
    const D3 helper = std::fabs(n.x) < 0.9 ? D3{1, 0, 0} : D3{0, 1, 0};
    D3 u{helper.y * n.z - helper.z * n.y, helper.z * n.x - helper.x * n.z, helper.x * n.y - helper.y * n.x};
    const double ul = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    axisU = D3{u.x / ul, u.y / ul, u.z / ul};
    axisV = D3{n.y * axisU.z - n.z * axisU.y, n.z * axisU.x - n.x * axisU.z, n.x * axisU.y - n.y * axisU.x};
    return true;
}

bool MeshSlicer::Impl::Run(const Mesh& mesh, const Plane& plane, int capSubMesh, SlicedHull& out, bool buildHulls)
{
    src = &mesh;
    vertexCount = uint32_t(std::min<size_t>(mesh.vertices.size(), NONE - 1));
    if (!Classify(plane)) return false;
    hasNormals = mesh.normals.size() == mesh.vertices.size();
    hasUv = mesh.uv.size() == mesh.vertices.size();

    const int sourceSubMeshes = int(mesh.subMeshes.size());
    const int capIndex = (capSubMesh >= 0 && capSubMesh < sourceSubMeshes) ? capSubMesh : sourceSubMeshes;
    const int outSubMeshes = std::max(sourceSubMeshes, capIndex + 1);

    piece[UPPER] = out.upperMesh.get();
    piece[LOWER] = out.lowerMesh.get();
    // About two crossing edges per cut triangle, and cut triangles grow with the square root of the
    // count; the tables grow on their own if this guess is short.
    const size_t guess = size_t(std::sqrt(double(mesh.TriangleCount()))) * 8 + 64;
    for (int k = 0; k < 2; ++k) {
        Mesh* m = piece[k];
        m->name = mesh.name;
        const size_t reserveVerts = sideCount[k] + 3 * guess;
        m->vertices.clear();
        m->normals.clear();
        m->uv.clear();
        m->vertices.reserve(reserveVerts);
        if (hasNormals) m->normals.reserve(reserveVerts);
        if (hasUv) m->uv.reserve(reserveVerts);
        m->subMeshes.resize(size_t(outSubMeshes));
        // The source's own sub-meshes are written over from their start (see TriangleWriter).
        for (int s = 0; s < outSubMeshes; ++s) {
            if (s < sourceSubMeshes) m->subMeshes[size_t(s)].reserve(mesh.subMeshes[size_t(s)].size() * 3 / 5 + 48);
            else m->subMeshes[size_t(s)].clear();
        }
    }

    AssignSideVertices();
    vertexGeo.assign(vertexCount, NONE);
    cuts.clear();
    geos.clear();
    segs[0].clear();
    segs[1].clear();
    mirrored = true;
    triangleCount[0] = triangleCount[1] = 0;
    cutTable.Reset(guess);
    geoTable.Reset(guess);

    SplitTriangles();
    if (triangleCount[UPPER] == 0 || triangleCount[LOWER] == 0) return false;

    BuildCap(LOWER, capIndex);
    if (mirrored && !capOpen) MirrorCap(capIndex);
    else BuildCap(UPPER, capIndex);
    out.capSubMesh = capIndex;
    // Cap vertices repeat outline points the piece already holds: the bounds need only the side
    // vertices (measured as they were copied) and the points made on the plane.
    for (int k = 0; k < 2; ++k) {
        Mesh& m = *piece[k];
        Vector3 mn = sideMin[k], mx = sideMax[k];
        for (uint32_t i = sideCount[k]; i < capStart[k]; ++i) {
            mn = Vector3::Min(mn, m.vertices[i]);
            mx = Vector3::Max(mx, m.vertices[i]);
        }
        m.bounds.SetMinMax(mn, mx);
        m.MarkChanged();
    }
    if (buildHulls) {
        BuildHull(UPPER, out.upperConvex);
        BuildHull(LOWER, out.lowerConvex);
    } else {
        out.upperConvex.vertices.clear();
        out.upperConvex.triangles.clear();
        out.lowerConvex.vertices.clear();
        out.lowerConvex.triangles.clear();
    }
    return true;
}

// Vertices strictly on one side belong to that piece alone: they are copied in one sweep, in source
// order, before any triangle is looked at. Vertices on the plane join a piece when a triangle uses them.
void MeshSlicer::Impl::AssignSideVertices()
{
    const uint32_t V = vertexCount;
    for (auto& r : remap) r.resize(V);
    Mesh& up = *piece[UPPER];
    Mesh& lo = *piece[LOWER];
    up.vertices.resize(sideCount[UPPER]);
    lo.vertices.resize(sideCount[LOWER]);
    if (hasNormals) up.normals.resize(sideCount[UPPER]), lo.normals.resize(sideCount[LOWER]);
    if (hasUv) up.uv.resize(sideCount[UPPER]), lo.uv.resize(sideCount[LOWER]);
    // One sweep copies whatever the source has, so each kind of attribute gets its own loop body.
    auto sweep = [&](auto withNormals, auto withUv) {
        uint32_t* r0 = remap[UPPER].data();
        uint32_t* r1 = remap[LOWER].data();
        const int8_t* sd = side.data();
        const Vector3* vs = src->vertices.data();
        const Vector3* ns = src->normals.data();
        const Vector2* ts = src->uv.data();
        Vector3 *pu = up.vertices.data(), *pl = lo.vertices.data();
        Vector3 *nu = up.normals.data(), *nl = lo.normals.data();
        Vector2 *tu = up.uv.data(), *tl = lo.uv.data();
        uint32_t iu = 0, il = 0;
        const Vector3 big{FLT_MAX, FLT_MAX, FLT_MAX};
        Vector3 mnU = big, mxU = -big, mnL = big, mxL = -big;
        for (uint32_t i = 0; i < V; ++i) {
            const int8_t s = sd[i];
            if (s > 0) {
                r0[i] = iu;
                r1[i] = NONE;
                pu[iu] = vs[i];
                mnU = Vector3::Min(mnU, vs[i]);
                mxU = Vector3::Max(mxU, vs[i]);
                if constexpr (decltype(withNormals)::value) nu[iu] = ns[i];
                if constexpr (decltype(withUv)::value) tu[iu] = ts[i];
                ++iu;
            } else if (s < 0) {
                r0[i] = NONE;
                r1[i] = il;
                pl[il] = vs[i];
                mnL = Vector3::Min(mnL, vs[i]);
                mxL = Vector3::Max(mxL, vs[i]);
                if constexpr (decltype(withNormals)::value) nl[il] = ns[i];
                if constexpr (decltype(withUv)::value) tl[il] = ts[i];
                ++il;
            } else {
                r0[i] = r1[i] = NONE;
            }
        }
        sideMin[UPPER] = mnU, sideMax[UPPER] = mxU, sideMin[LOWER] = mnL, sideMax[LOWER] = mxL;
    };
    using Yes = std::true_type;
    using No = std::false_type;
    if (hasNormals && hasUv) sweep(Yes{}, Yes{});
    else if (hasNormals) sweep(Yes{}, No{});
    else if (hasUv) sweep(No{}, Yes{});
    else sweep(No{}, No{});
}

void MeshSlicer::Impl::SplitTriangles()
{
    const uint32_t V = vertexCount;
    const int8_t* sd = side.data();
    const uint32_t* r0 = remap[UPPER].data();
    const uint32_t* r1 = remap[LOWER].data();
    const int sourceSubMeshes = int(src->subMeshes.size());
    TriangleWriter w[2];
    for (int s = 0; s < sourceSubMeshes; ++s) {
        const uint32_t* tris = src->subMeshes[size_t(s)].data();
        const size_t count = src->subMeshes[size_t(s)].size() / 3 * 3;
        w[UPPER].Start(piece[UPPER]->subMeshes[size_t(s)]);
        w[LOWER].Start(piece[LOWER]->subMeshes[size_t(s)]);
        // Most triangles lie on one side: they are copied through local cursors, which go back to
        // the writers around the rest.
        uint32_t *up = w[UPPER].data, *lo = w[LOWER].data;
        size_t nu = 0, nl = 0, roomU = w[UPPER].room, roomL = w[LOWER].room;
        for (size_t t = 0; t < count; t += 3) {
            const uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
            if (a >= V || b >= V || c >= V) continue; // broken index: the triangle is not there
            if (a == b || b == c || a == c) continue; // no area, no edges worth keeping
            const int sa = sd[a], sb = sd[b], sc = sd[c];
            const int sum = sa + sb + sc;
            if (sum == 3 && nu + 3 <= roomU) {
                up[nu] = r0[a], up[nu + 1] = r0[b], up[nu + 2] = r0[c];
                nu += 3;
                continue;
            }
            if (sum == -3 && nl + 3 <= roomL) {
                lo[nl] = r1[a], lo[nl + 1] = r1[b], lo[nl + 2] = r1[c];
                nl += 3;
                continue;
            }
            w[UPPER].n = nu;
            w[LOWER].n = nl;
            // A source triangle gives each piece at most two.
            w[UPPER].Ensure(6);
            w[LOWER].Ensure(6);
            const uint32_t v[3] = {a, b, c};
            const int sg[3] = {sa, sb, sc};
            if (sum == 3) w[UPPER].Put(r0[a], r0[b], r0[c]);
            else if (sum == -3) w[LOWER].Put(r1[a], r1[b], r1[c]);
            else SplitMixed(v, sg, w);
            up = w[UPPER].data, lo = w[LOWER].data;
            nu = w[UPPER].n, nl = w[LOWER].n;
            roomU = w[UPPER].room, roomL = w[LOWER].room;
        }
        w[UPPER].n = nu;
        w[LOWER].n = nl;
        triangleCount[UPPER] += uint32_t(w[UPPER].Finish());
        triangleCount[LOWER] += uint32_t(w[LOWER].Finish());
    }
}

// A triangle with corners on both sides or on the plane.
void MeshSlicer::Impl::SplitMixed(const uint32_t v[3], const int sg[3], TriangleWriter w[2])
{
    const int8_t* sd = side.data();
    const int pos = (sg[0] > 0) + (sg[1] > 0) + (sg[2] > 0);
    const int neg = (sg[0] < 0) + (sg[1] < 0) + (sg[2] < 0);
    const int zero = 3 - pos - neg;

    if (pos == 0 && neg == 0) {
        // Lying in the plane: it bounds the piece it faces away from.
        const D3 a = Pos(v[0]), b = Pos(v[1]), c = Pos(v[2]);
        const D3 e1{b.x - a.x, b.y - a.y, b.z - a.z}, e2{c.x - a.x, c.y - a.y, c.z - a.z};
        const double facing = n.x * (e1.y * e2.z - e1.z * e2.y) + n.y * (e1.z * e2.x - e1.x * e2.z) +
                              n.z * (e1.x * e2.y - e1.y * e2.x);
        const int k = facing >= 0 ? LOWER : UPPER;
        Tri(w[k], Vert(k, v[0]), Vert(k, v[1]), Vert(k, v[2]));
        mirrored = false;
        for (int e = 0; e < 3; ++e) OnPlaneEdge(k, GeoOfVertex(v[e]), GeoOfVertex(v[(e + 1) % 3]));
        return;
    }
    if (neg == 0 || pos == 0) {
        // On one side, touching the plane at a vertex or along an edge.
        const int k = neg == 0 ? UPPER : LOWER;
        Tri(w[k], Vert(k, v[0]), Vert(k, v[1]), Vert(k, v[2]));
        if (zero == 2) {
            mirrored = false;
            int off = sg[0] != 0 ? 0 : (sg[1] != 0 ? 1 : 2);
            uint32_t from = v[(off + 1) % 3], to = v[(off + 2) % 3];
            OnPlaneEdge(k, GeoOfVertex(from), GeoOfVertex(to));
        }
        return;
    }

    if (zero == 1) {
        // One vertex on the plane, the other two on opposite sides: two triangles.
        const int r = sg[0] == 0 ? 0 : (sg[1] == 0 ? 1 : 2);
        const uint32_t z = v[r], p = v[(r + 1) % 3], q = v[(r + 2) % 3];
        const int kp = sd[p] > 0 ? UPPER : LOWER, kq = 1 - kp;
        const Cut& x = cuts[CutOf(p, q)];
        Part(kp, w[kp], Vert(kp, z), Vert(kp, p), x.out[kp]);
        Part(kq, w[kq], Vert(kq, z), x.out[kq], Vert(kq, q));
        const uint32_t gz = GeoOfVertex(z);
        OnPlaneEdge(kp, x.geo, gz);
        OnPlaneEdge(kq, gz, x.geo);
        return;
    }

    // One vertex alone on its side: a triangle there and a quad on the other side.
    const int r = (sg[1] == sg[2]) ? 0 : (sg[0] == sg[2] ? 1 : 2);
    const uint32_t l = v[r], b = v[(r + 1) % 3], c = v[(r + 2) % 3];
    const int kl = sd[l] > 0 ? UPPER : LOWER, ko = 1 - kl;
    const uint32_t xab = CutOf(l, b);
    const uint32_t xca = CutOf(c, l);
    const Cut& cab = cuts[xab];
    const Cut& cca = cuts[xca];
    Part(kl, w[kl], Vert(kl, l), cab.out[kl], cca.out[kl]);
    const uint32_t qa = cab.out[ko], qb = Vert(ko, b), qc = Vert(ko, c), qd = cca.out[ko];
    // Split the quad along its shorter diagonal.
    const std::vector<Vector3>& pv = piece[ko]->vertices;
    if ((pv[qa] - pv[qc]).SqrMagnitude() <= (pv[qb] - pv[qd]).SqrMagnitude()) {
        Part(ko, w[ko], qa, qb, qc);
        Part(ko, w[ko], qa, qc, qd);
    } else {
        Part(ko, w[ko], qa, qb, qd);
        Part(ko, w[ko], qb, qc, qd);
    }
    OnPlaneEdge(kl, cab.geo, cca.geo);
    OnPlaneEdge(ko, cca.geo, cab.geo);
}

// Exporters often leave seams a hair apart (a ring's last column a float step off its first): an
// outline stopping at a point while another starts within the tolerance continues there, so such
// a mesh still gets its cap. A truly open surface has no start that near and stays open.
// True when some outline stays open (joined or not).
bool MeshSlicer::Impl::JoinOpenEnds(int k)
{
    std::vector<Seg>& sg = segs[k];
    const uint32_t G = uint32_t(geos.size());
    netOut.assign(G, 0);
    for (const Seg& e : sg) {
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
    const double tol2 = eps * eps;
    for (uint32_t end : openEnds) {
        uint32_t best = NONE;
        double bestD = tol2;
        for (uint32_t start : openStarts) {
            if (netOut[start] <= 0) continue;
            const D3 &a = geos[end].p, &b = geos[start].p;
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
    size_t w = 0;
    for (const Seg& e : sg) {
        const Seg r{alias[e.from], alias[e.to]};
        if (r.from != r.to) sg[w++] = r;
    }
    sg.resize(w);
    return true;
}

void MeshSlicer::Impl::BuildCap(int k, int capIndex)
{
    Mesh& m = *piece[k];
    std::vector<uint32_t>& cap = m.subMeshes[size_t(capIndex)];
    capTriBegin = cap.size();
    capVertexBegin = capStart[k] = uint32_t(m.vertices.size());
    capCorners.clear();
    capOpen = JoinOpenEnds(k);
    const std::vector<Seg>& sg = segs[k];
    const uint32_t E = uint32_t(sg.size());
    const uint32_t G = uint32_t(geos.size());
    if (E < 3) return;

    // Outline edges by their start point.
    outStart.assign(G + 1, 0);
    for (const Seg& s : sg) ++outStart[s.from + 1];
    for (uint32_t g = 0; g < G; ++g) outStart[g + 1] += outStart[g];
    outEdges.resize(E);
    path.assign(outStart.begin(), outStart.end() - 1); // fill cursor per point
    for (uint32_t e = 0; e < E; ++e) outEdges[path[sg[e].from]++] = e;
    edgeDone.assign(E, 0);

    // An edge met in both directions is inside the piece's surface (two faces of this piece meet on
    // the plane there, or a double-sided sheet was cut): it bounds no cap.
    for (uint32_t e = 0; e < E; ++e) {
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

    // Chain the rest into closed loops. A walk that comes back to a point on its own path closes a
    // loop there; a walk that runs dry belongs to an open surface and gets no cap.
    const double sx = k == UPPER ? -1.0 : 1.0; // the upper cap faces -n: mirror to keep outer loops counter-clockwise
    loopPoints.clear();
    loopStart.clear();
    onPath.assign(G, NONE);
    for (uint32_t e0 = 0; e0 < E; ++e0) {
        if (edgeDone[e0]) continue;
        path.clear();
        uint32_t cur = sg[e0].from;
        uint32_t prev = NONE;
        onPath[cur] = 0;
        path.push_back(cur);
        for (;;) {
            uint32_t pick = NONE, alive = 0;
            for (uint32_t j = outStart[cur]; j < outStart[cur + 1]; ++j)
                if (!edgeDone[outEdges[j]]) {
                    ++alive;
                    if (pick == NONE) pick = outEdges[j];
                }
            if (pick == NONE) break;
            if (alive > 1 && prev != NONE) {
                // Several ways on (the outline touches itself here): take the first turn clockwise from
                // the way back, which keeps touching loops apart.
                const Geo &gc = geos[cur], &gp = geos[prev];
                const double back = std::atan2(gp.v - gc.v, sx * (gp.u - gc.u));
                double bestTurn = 1e9;
                for (uint32_t j = outStart[cur]; j < outStart[cur + 1]; ++j) {
                    const uint32_t f = outEdges[j];
                    if (edgeDone[f]) continue;
                    const Geo& gn = geos[sg[f].to];
                    double turn = back - std::atan2(gn.v - gc.v, sx * (gn.u - gc.u));
                    while (turn <= 0) turn += 2 * kPi;
                    while (turn > 2 * kPi) turn -= 2 * kPi;
                    if (turn < bestTurn) {
                        bestTurn = turn;
                        pick = f;
                    }
                }
            }
            edgeDone[pick] = 1;
            const uint32_t next = sg[pick].to;
            prev = cur;
            if (onPath[next] != NONE) {
                const uint32_t at = onPath[next];
                loopStart.push_back(uint32_t(loopPoints.size()));
                for (size_t i = at; i < path.size(); ++i) {
                    loopPoints.push_back(path[i]);
                    if (i > at) onPath[path[i]] = NONE;
                }
                path.resize(at + 1);
            } else {
                onPath[next] = uint32_t(path.size());
                path.push_back(next);
            }
            cur = next;
        }
        for (uint32_t g : path) onPath[g] = NONE;
    }
    const size_t loops = loopStart.size();
    if (loops == 0) return;
    loopStart.push_back(uint32_t(loopPoints.size()));

    // Outer loops wind counter-clockwise in the cap's own frame, holes clockwise.
    loopArea.assign(loops, 0.0);
    for (size_t l = 0; l < loops; ++l) {
        double a = 0;
        const uint32_t b = loopStart[l], e = loopStart[l + 1];
        for (uint32_t i = b; i < e; ++i) {
            const Geo& p = geos[loopPoints[i]];
            const Geo& q = geos[loopPoints[i + 1 < e ? i + 1 : b]];
            a += (sx * p.u) * q.v - (sx * q.u) * p.v;
        }
        loopArea[l] = a * 0.5;
    }
    const double areaEps = 1e-12 * size * size;

    // Each hole belongs to the smallest outer loop around it. Loops are first told apart by their
    // boxes; a big outer loop with many holes to place has its edges sorted into rows, so a test
    // reads only the edges near its row (a slice of cheese has hundreds of holes in one outline).
    loopBox.resize(loops * 4);
    size_t holeCount = 0;
    for (size_t l = 0; l < loops; ++l) {
        double* box = &loopBox[l * 4];
        box[0] = box[2] = std::numeric_limits<double>::infinity();
        box[1] = box[3] = -std::numeric_limits<double>::infinity();
        for (uint32_t i = loopStart[l]; i < loopStart[l + 1]; ++i) {
            const Geo& g = geos[loopPoints[i]];
            box[0] = std::min(box[0], sx * g.u), box[1] = std::max(box[1], sx * g.u);
            box[2] = std::min(box[2], g.v), box[3] = std::max(box[3], g.v);
        }
        if (loopArea[l] < -areaEps) ++holeCount;
    }
    rowIndex.assign(loops, RowIndex{});
    rowStart.clear();
    rowEdges.clear();
    auto rowOf = [](const RowIndex& ri, double v) {
        const double r = (v - ri.v0) * ri.inv;
        return !(r > 0) ? 0u : r >= double(ri.rows - 1) ? ri.rows - 1 : uint32_t(r);
    };
    if (holeCount >= 8)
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
                const double v0 = geos[loopPoints[i]].v, v1 = geos[loopPoints[j]].v;
                for (uint32_t r = rowOf(ri, std::min(v0, v1)), r1 = rowOf(ri, std::max(v0, v1)); r <= r1; ++r) ++start[r + 1];
            }
            for (uint32_t r = 0; r < ri.rows; ++r) start[r + 1] += start[r];
            ri.edgeBase = uint32_t(rowEdges.size());
            rowEdges.resize(rowEdges.size() + start[ri.rows]);
            rowFill.assign(start, start + ri.rows);
            for (uint32_t i = b, j = e - 1; i < e; j = i++) {
                const double v0 = geos[loopPoints[i]].v, v1 = geos[loopPoints[j]].v;
                for (uint32_t r = rowOf(ri, std::min(v0, v1)), r1 = rowOf(ri, std::max(v0, v1)); r <= r1; ++r)
                    rowEdges[ri.edgeBase + rowFill[r]++] = i;
            }
            rowIndex[l] = ri;
        }
    // Whether the edge from loop point j to loop point i crosses the ray from (px, py) to +u.
    auto crosses = [&](uint32_t i, uint32_t j, double px, double py) {
        const Geo& p = geos[loopPoints[i]];
        const Geo& q = geos[loopPoints[j]];
        const double pu = sx * p.u, qu = sx * q.u;
        return (p.v > py) != (q.v > py) && px < (qu - pu) * (py - p.v) / (q.v - p.v) + pu;
    };
    auto inside = [&](size_t l, double px, double py) {
        const double* box = &loopBox[l * 4];
        if (px < box[0] || px > box[1] || py < box[2] || py > box[3]) return false;
        bool in = false;
        const uint32_t b = loopStart[l], e = loopStart[l + 1];
        const RowIndex& ri = rowIndex[l];
        if (ri.rows == 0) {
            for (uint32_t i = b, j = e - 1; i < e; j = i++)
                if (crosses(i, j, px, py)) in = !in;
            return in;
        }
        const uint32_t r = rowOf(ri, py);
        for (uint32_t k = rowStart[ri.rowBase + r]; k < rowStart[ri.rowBase + r + 1]; ++k) {
            const uint32_t i = rowEdges[ri.edgeBase + k];
            if (crosses(i, i > b ? i - 1 : e - 1, px, py)) in = !in;
        }
        return in;
    };
    loopParent.assign(loops, NONE);
    outerLoops.clear();
    for (size_t l = 0; l < loops; ++l)
        if (loopArea[l] > areaEps) outerLoops.push_back(uint32_t(l));
    for (size_t h = 0; h < loops; ++h) {
        if (loopArea[h] >= -areaEps) continue;
        const Geo& p = geos[loopPoints[loopStart[h]]];
        const Geo& q = geos[loopPoints[loopStart[h] + 1]];
        const double px = sx * (p.u + q.u) * 0.5, py = (p.v + q.v) * 0.5;
        for (uint32_t o : outerLoops) {
            if (loopArea[o] < -loopArea[h]) continue;
            if (loopParent[h] != NONE && loopArea[o] >= loopArea[loopParent[h]]) continue;
            if (inside(o, px, py)) loopParent[h] = uint32_t(o);
        }
    }

    // The holes of each outer loop, in loop order.
    childStart.assign(loops + 1, 0);
    for (size_t h = 0; h < loops; ++h)
        if (loopParent[h] != NONE) ++childStart[loopParent[h] + 1];
    for (size_t l = 0; l < loops; ++l) childStart[l + 1] += childStart[l];
    children.resize(childStart[loops]);
    rowFill.assign(childStart.begin(), childStart.end() - 1);
    for (size_t h = 0; h < loops; ++h)
        if (loopParent[h] != NONE) children[rowFill[loopParent[h]]++] = uint32_t(h);

    const float uvScale = float(1.0 / size);
    const Vector3 capNormal = k == UPPER ? Vector3{float(-n.x), float(-n.y), float(-n.z)} : Vector3{float(n.x), float(n.y), float(n.z)};
    auto capVertex = [&](uint32_t g) {
        Geo& geo = geos[g];
        if (geo.cap[k] == NONE) {
            geo.cap[k] = uint32_t(m.vertices.size());
            capCorners.push_back(CapCorner{g, false});
            m.vertices.push_back(Vector3{float(geo.p.x), float(geo.p.y), float(geo.p.z)});
            if (hasNormals) m.normals.push_back(capNormal);
            if (hasUv) m.uv.push_back(Vector2{float(sx * geo.u) * uvScale + 0.5f, float(geo.v) * uvScale + 0.5f});
        }
        return geo.cap[k];
    };

    for (size_t o = 0; o < loops; ++o) {
        const bool outer = loopArea[o] > areaEps;
        const bool orphan = loopArea[o] < -areaEps && loopParent[o] == NONE;
        if (!outer && !orphan) continue;
        // An orphan hole (an open or inside-out surface) is capped on its own, facing the way its
        // outline winds, so the piece stays closed where the outline is.
        const double flip = orphan ? -1.0 : 1.0;
        ringPts.clear();
        ringStarts.clear();
        ringGeo.clear();
        auto addRing = [&](size_t l) {
            ringStarts.push_back(uint32_t(ringPts.size()));
            for (uint32_t i = loopStart[l]; i < loopStart[l + 1]; ++i) {
                const Geo& g = geos[loopPoints[i]];
                ringPts.push_back(Point2d{flip * sx * g.u, g.v});
                ringGeo.push_back(loopPoints[i]);
            }
        };
        addRing(o);
        if (outer)
            for (uint32_t c = childStart[o]; c < childStart[o + 1]; ++c) addRing(children[c]);
        capTris.clear();
        triangulator.Triangulate(ringPts.data(), ringPts.size(), ringStarts.data(), ringStarts.size(), capTris, noise, ringGeo.data());
        if (!orphan) {
            for (uint32_t i : capTris) cap.push_back(capVertex(ringGeo[i]));
        } else {
            orphanVerts.assign(ringPts.size(), NONE);
            for (uint32_t i : capTris) {
                if (orphanVerts[i] == NONE) {
                    const Geo& g = geos[ringGeo[i]];
                    orphanVerts[i] = uint32_t(m.vertices.size());
                    capCorners.push_back(CapCorner{ringGeo[i], true});
                    m.vertices.push_back(Vector3{float(g.p.x), float(g.p.y), float(g.p.z)});
                    if (hasNormals) m.normals.push_back(-capNormal);
                    if (hasUv) m.uv.push_back(Vector2{float(-sx * g.u) * uvScale + 0.5f, float(g.v) * uvScale + 0.5f});
                }
                cap.push_back(orphanVerts[i]);
            }
        }
    }
}

// The upper cap from the lower one: the same triangles wound the other way, on vertices of their
// own (normal and texture coordinates as the upper cap's frame gives them).
void MeshSlicer::Impl::MirrorCap(int capIndex)
{
    Mesh& m = *piece[UPPER];
    const std::vector<uint32_t>& from = piece[LOWER]->subMeshes[size_t(capIndex)];
    std::vector<uint32_t>& cap = m.subMeshes[size_t(capIndex)];
    const uint32_t base = capStart[UPPER] = uint32_t(m.vertices.size());
    const float uvScale = float(1.0 / size);
    const Vector3 capNormal{float(-n.x), float(-n.y), float(-n.z)};
    for (const CapCorner& c : capCorners) {
        const Geo& g = geos[c.geo];
        m.vertices.push_back(Vector3{float(g.p.x), float(g.p.y), float(g.p.z)});
        if (hasNormals) m.normals.push_back(c.orphan ? -capNormal : capNormal);
        if (hasUv) m.uv.push_back(Vector2{float(c.orphan ? g.u : -g.u) * uvScale + 0.5f, float(g.v) * uvScale + 0.5f});
    }
    const uint32_t shift = base - capVertexBegin;
    for (size_t t = capTriBegin; t + 2 < from.size(); t += 3) {
        cap.push_back(from[t] + shift);
        cap.push_back(from[t + 2] + shift);
        cap.push_back(from[t + 1] + shift);
    }
}

void MeshSlicer::Impl::BuildHull(int k, ConvexHull& hull)
{
    // The cap's vertices are copies of outline points: they add nothing to the hull.
    const Vector3* vs = piece[k]->vertices.data();
    const uint32_t count = capStart[k];
    if (count <= MeshSlicer::MAX_HULL_POINTS / 2) {
        quickHull.Build(vs, count, hull);
        return;
    }
    // Too many corners for a collider: keep the vertex farthest from the centre in each cell of a
    // coarse grid, which keeps the extremes on every side.
    const Bounds& b = piece[k]->bounds;
    const Vector3 mn = b.min(), ext = b.size();
    const Vector3 c = b.center;
    const float inv[3] = {ext.x > 0 ? HULL_GRID / ext.x : 0.f, ext.y > 0 ? HULL_GRID / ext.y : 0.f, ext.z > 0 ? HULL_GRID / ext.z : 0.f};
    constexpr int CELLS = HULL_GRID * HULL_GRID * HULL_GRID;
    cellBest.assign(CELLS, NONE);
    cellDist.assign(CELLS, -1.f);
    // Cell and distance of every vertex first (a loop without branches, done a few vertices at a
    // time), then the farthest per cell.
    vertexCell.resize(count);
    vertexDist.resize(count);
    uint32_t* cells = vertexCell.data();
    float* dists = vertexDist.data();
    const float top = float(HULL_GRID - 1);
    uint32_t i = 0;
    // Four vertices at a time.
    const F4 mnx = Splat(mn.x), mny = Splat(mn.y), mnz = Splat(mn.z);
    const F4 ix = Splat(inv[0]), iy = Splat(inv[1]), iz = Splat(inv[2]);
    const F4 cx4 = Splat(c.x), cy4 = Splat(c.y), cz4 = Splat(c.z), top4 = Splat(top);
    for (; i + 4 <= count; i += 4) {
        F4 x, y, z;
        LoadXyz4(vs + i, x, y, z);
        F4 fx = (x - mnx) * ix, fy = (y - mny) * iy, fz = (z - mnz) * iz;
        fx = fx < top4 ? fx : top4;
        fy = fy < top4 ? fy : top4;
        fz = fz < top4 ? fz : top4;
        const I4 cell = (__builtin_convertvector(fz, I4) * HULL_GRID + __builtin_convertvector(fy, I4)) * HULL_GRID +
                        __builtin_convertvector(fx, I4);
        const F4 dx = x - cx4, dy = y - cy4, dz = z - cz4;
        const F4 dist = dx * dx + dy * dy + dz * dz;
        std::memcpy(cells + i, &cell, sizeof cell);
        std::memcpy(dists + i, &dist, sizeof dist);
    }
    for (; i < count; ++i) {
        const Vector3 p = vs[i];
        const int cx = int(std::min((p.x - mn.x) * inv[0], top));
        const int cy = int(std::min((p.y - mn.y) * inv[1], top));
        const int cz = int(std::min((p.z - mn.z) * inv[2], top));
        cells[i] = uint32_t((cz * HULL_GRID + cy) * HULL_GRID + cx);
        const float dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
        dists[i] = dx * dx + dy * dy + dz * dz;
    }
    for (i = 0; i < count; ++i) {
        const uint32_t cell = cells[i];
        if (dists[i] > cellDist[cell]) {
            cellDist[cell] = dists[i];
            cellBest[cell] = i;
        }
    }
    hullInput.clear();
    for (uint32_t i : cellBest)
        if (i != NONE) hullInput.push_back(vs[i]);
    quickHull.Build(hullInput.data(), hullInput.size(), hull);
}

} // namespace engine
