#pragma once
// What one cut's stages share: the source and the two pieces being written, the plane and its 2D
// frame, each vertex's side, the crossing points and the outline. The stages run in order
// (SideSplitter, OutlineLoops, CapBuilder, PieceHull); each keeps its own scratch buffers, and all
// of them are kept between cuts so that a warm slicer allocates nothing.
#include "engine/geometry/Mesh.h"
#include "engine/slicing/internal/IndexTable.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine::slicing {

inline constexpr int UPPER = 0; // the piece on the side the plane's normal points to
inline constexpr int LOWER = 1;

struct D3 {
    double x, y, z;
};

inline uint32_t FloatBits(float f)
{
    f += 0.0f; // -0 and +0 are the same point
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

struct SliceWork {
    // The source and where the pieces go.
    const Mesh* src = nullptr;
    Mesh* piece[2] = {nullptr, nullptr};
    bool hasNormals = false, hasUv = false;
    uint32_t vertexCount = 0;

    // The plane in the mesh's space, in double so far-off meshes classify like near ones.
    D3 n{0, 1, 0};
    double d = 0;
    double eps = 0;  // vertices this close to the plane lie on it
    double size = 1; // the mesh's largest extent
    double noise = 0; // how far float positions may stray from where they were computed
    D3 origin{0, 0, 0}, axisU{1, 0, 0}, axisV{0, 0, 1}; // 2D frame on the plane; cross(U, V) = n

    // Per source vertex: distance to the plane, side (+1, -1, 0 on the plane) and where it went
    // (`place`).
    std::vector<double> dist;
    std::vector<int8_t> side;
    uint32_t sideCount[2] = {0, 0}; // vertices strictly above, strictly below
    // A vertex strictly on one side is copied to that piece alone: its place is its index there
    // with the flag of its side (the splitter reads one word per corner). A vertex on the plane
    // has no flag: its place indexes planeRemap, its index in each piece once a triangle uses it,
    // and planeGeo, its outline point (NONE until it is one).
    static constexpr uint32_t IN_UPPER = 1u << 30, IN_LOWER = 1u << 31, PLACE_INDEX = IN_UPPER - 1;
    std::vector<uint32_t> place;
    std::vector<uint32_t> planeRemap[2];
    std::vector<uint32_t> planeGeo;
    Vector3 sideMin[2], sideMax[2]; // bounds of each piece's side vertices

    // A crossing point: one per source edge (by vertex index), with a vertex in each piece.
    struct Cut {
        uint32_t a, b; // edge, a < b
        uint32_t out[2];
        uint32_t geo;
        uint32_t next; // the crossing point made before it on another edge from a, or NONE
    };
    std::vector<Cut> cuts;
    // Per source vertex, the last crossing point made on an edge from it to a higher index (NONE
    // when none this cut), the others chained through Cut::next. Neighbouring triangles share
    // vertices, so a lookup reads memory that is still in cache, where a hash table's would not be.
    std::vector<uint32_t> cutHead;

    // A point of the cut outline, by its exact position: seam copies of a vertex or of an edge (same
    // place, other normal or UV) share it, so outlines close across UV seams, and a crossing point
    // that lands exactly on a vertex of a degenerate source triangle is that vertex.
    struct Geo {
        uint32_t key[3];
        D3 p;
        double u, v;     // in the plane's frame
        uint32_t cap[2]; // its vertex in each piece's cap, NONE until made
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
    uint32_t capStart[2] = {0, 0}; // per piece, where its cap vertices begin (copies of outline points)

    // Forgets the crossing points and the outline of the last cut; room for about `expectedCuts`.
    // Call after vertexCount is set.
    void ResetOutline(size_t expectedCuts)
    {
        for (const Cut& c : cuts) cutHead[c.a] = NONE;
        cuts.clear();
        if (cutHead.size() < vertexCount) cutHead.resize(vertexCount, NONE);
        geos.clear();
        segs[0].clear();
        segs[1].clear();
        mirrored = true;
        triangleCount[0] = triangleCount[1] = 0;
        geoTable.Reset(expectedCuts);
    }

    // A position's key for geoTable: two multiplications deep, so that the slot's load starts early.
    static uint64_t GeoHash(const uint32_t key[3])
    {
        uint64_t h = (uint64_t(key[0]) << 32 | key[1]) * 0x9e3779b97f4a7c15ull ^ uint64_t(key[2]) * 0xc2b2ae3d27d4eb4full;
        h ^= h >> 32;
        return h * 0xff51afd7ed558ccdull;
    }

    // The outline point at `pos`, made on first use.
    uint32_t GeoAt(const Vector3& pos)
    {
        const uint32_t key[3] = {FloatBits(pos.x), FloatBits(pos.y), FloatBits(pos.z)};
        const uint32_t fresh = uint32_t(geos.size());
        uint32_t found = geoTable.FindOrInsert(
            GeoHash(key), fresh, [&](uint32_t g) { return std::memcmp(geos[g].key, key, sizeof key) == 0; },
            [&](uint32_t g) { return GeoHash(geos[g].key); });
        if (found != NONE) return found;
        // Filled in place (a copy built on the stack is read back wider than it was written).
        const D3 p{pos.x, pos.y, pos.z};
        const D3 r{p.x - origin.x, p.y - origin.y, p.z - origin.z};
        Geo& g = geos.emplace_back();
        g.key[0] = key[0], g.key[1] = key[1], g.key[2] = key[2];
        g.p = p;
        g.u = r.x * axisU.x + r.y * axisU.y + r.z * axisU.z;
        g.v = r.x * axisV.x + r.y * axisV.y + r.z * axisV.z;
        g.cap[0] = g.cap[1] = NONE;
        return fresh;
    }
};

} // namespace engine::slicing
