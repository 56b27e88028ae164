#pragma once
// Convex hull of a small point set (a few hundred points) by quickhull, for convex colliders of cut
// pieces. Buffers are reused between calls.
#include "engine/math/Vector.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

struct ConvexHull {
    std::vector<Vector3> vertices;   // the hull's corners
    std::vector<uint32_t> triangles; // outward faces (cross(b - a, c - a) points out); empty for a flat set
};

class QuickHull {
public:
    // Replaces `out` with the hull of the points. A flat or degenerate set gives its points as
    // `vertices` with no triangles, and false.
    bool Build(const Vector3* points, size_t count, ConvexHull& out);

    // A point in double, as the hull works on it.
    struct P3 {
        double x, y, z;
    };

private:
    struct Face {
        uint32_t v[3];
        uint32_t nb[3]; // neighbour across edge v[i] -> v[i + 1]
        P3 n;           // unit outward normal
        double d;       // plane offset: dot(n, p) + d is the signed distance
        uint32_t outside; // head of the list of points this face sees, or none
        uint32_t visit;
        bool alive;
    };
    struct HorizonEdge {
        uint32_t face, edge;
    };

    double Distance(const Face& f, uint32_t p) const;
    uint32_t NewFace(uint32_t a, uint32_t b, uint32_t c);
    bool Horizon(uint32_t eye, uint32_t face, int entry, int depth);
    void AssignToFaces(uint32_t point, uint32_t firstFace, uint32_t endFace);
    void Flat(const Vector3* points, size_t count, ConvexHull& out) const;
    bool LoadPoints(const Vector3* points, size_t count);
    bool InitialCorners(uint32_t count, uint32_t corner[4], double& side) const;
    void StartTetrahedron(const uint32_t corner[4], double side, uint32_t count);
    uint32_t NextPendingFace();
    bool AddFarthestPoint(uint32_t face);
    void Emit(const Vector3* points, size_t count, ConvexHull& out);

    std::vector<P3> pts;
    std::vector<uint32_t> nextOutside;
    std::vector<Face> faces;
    std::vector<HorizonEdge> horizon;
    std::vector<uint32_t> visible;
    std::vector<uint32_t> orphans;
    std::vector<uint32_t> remap;
    std::vector<uint32_t> pending; // faces that were given outside points (some may have died since)
    uint32_t visitStamp = 0;
    double eps = 0;
};

} // namespace engine
