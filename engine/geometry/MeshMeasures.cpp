/*
 * Checks whether a mesh is closed and computes its signed volume from the raw triangle lists. The
 * closedness test first gives vertices at equal positions one id, then works on directed edges
 * between ids, so seams where vertices are duplicated do not count as holes. The volume needs no
 * welding, because it sums each triangle on its own.
 */
#include "engine/geometry/MeshMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace engine {

namespace {

// Positions compared as values, with -0 and +0 the same point.
bool Before(const Vector3& a, const Vector3& b)
{
    if (a.x != b.x) return a.x < b.x;
    if (a.y != b.y) return a.y < b.y;
    return a.z < b.z;
}

// One id per distinct position (all finite): the index of the first vertex at it, in position order.
std::vector<uint32_t> WeldedIds(const Mesh& mesh)
{
    const size_t n = mesh.vertices.size();
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return Before(mesh.vertices[a], mesh.vertices[b]); });
    std::vector<uint32_t> id(n);
    for (size_t i = 0; i < n; ++i) {
        // Neighbours in sorted order are equal when the earlier is not before the later. Sorted
        // positions P, Q, Q, R get the ids 0, 1, 1, 3.
        const bool same = i > 0 && !Before(mesh.vertices[order[i - 1]], mesh.vertices[order[i]]);
        id[order[i]] = same ? id[order[i - 1]] : uint32_t(i);
    }
    return id;
}

} // namespace

bool IsWatertight(const Mesh& mesh)
{
    // A NaN would break the strict ordering that std::sort relies on, so this test must come
    // before the welding.
    for (const Vector3& v : mesh.vertices)
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
    const std::vector<uint32_t> id = WeldedIds(mesh);
    std::vector<uint64_t> edges;
    edges.reserve(mesh.TriangleCount() * 3);
    for (const auto& s : mesh.subMeshes)
        for (size_t t = 0; t + 2 < s.size(); t += 3)
            for (size_t e = 0; e < 3; ++e) {
                const uint32_t i = s[t + e], j = s[t + (e + 1) % 3];
                if (i >= id.size() || j >= id.size()) return false;
                const uint32_t a = id[i], b = id[j];
                if (a == b) return false;
                // Packs the direction into the key: edge 2 to 5 and edge 5 to 2 give different
                // numbers.
                edges.push_back((uint64_t(a) << 32) | b);
            }
    if (edges.empty()) return false;
    std::sort(edges.begin(), edges.end());
    for (size_t i = 0; i < edges.size(); ++i) {
        // The same directed edge twice means two faces wound against each other or more than two
        // faces on one edge.
        if (i + 1 < edges.size() && edges[i + 1] == edges[i]) return false;
        const uint64_t twin = (edges[i] << 32) | (edges[i] >> 32);
        if (!std::binary_search(edges.begin(), edges.end(), twin)) return false;
    }
    return true;
}

double MeshVolume(const Mesh& mesh, Vector3 about)
{
    const size_t n = mesh.vertices.size();
    double sum = 0;
    for (const auto& s : mesh.subMeshes)
        for (size_t t = 0; t + 2 < s.size(); t += 3) {
            if (s[t] >= n || s[t + 1] >= n || s[t + 2] >= n) continue;
            const Vector3 a = mesh.vertices[s[t]] - about, b = mesh.vertices[s[t + 1]] - about, c = mesh.vertices[s[t + 2]] - about;
            // The scalar product a · (b x c) is six times the signed volume of the tetrahedron
            // from `about` to the triangle.
            sum += double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) - double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                   double(a.z) * (double(b.x) * c.y - double(b.y) * c.x);
        }
    return sum / 6.0;
}

} // namespace engine
