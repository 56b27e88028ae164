/*
 * Builds meshes procedurally for the slicing tests and offers helpers to combine, move and measure
 * them. Each builder lays out its vertices in a fixed or mapped order, finds them again through a
 * small index lambda, and winds its triangles clockwise as seen from outside, all in sub-mesh 0.
 * Normals and bounds are computed once the triangles are in place. Neighbouring faces share
 * vertices, which is what closes the solids; the sheet alone is left open at its border.
 */
#include "TestMeshes.h"

#include <cmath>
#include <map>
#include <tuple>

namespace slicetest {

using engine::Vector2;

namespace {
// Creates sub-mesh 0 on first use, so a builder that adds no triangles leaves the mesh without
// sub-meshes.
void Tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c)
{
    if (m.subMeshes.empty()) m.subMeshes.emplace_back();
    m.subMeshes[0].insert(m.subMeshes[0].end(), {a, b, c});
}
// Quad a b c d given clockwise as seen from outside (front face).
void Quad(Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d)
{
    // Splits along the diagonal a-c; both halves keep the winding of the quad.
    Tri(m, a, b, c);
    Tri(m, a, c, d);
}
// Must follow the last triangle, because the normals are derived from the faces.
void Finish(Mesh& m)
{
    m.RecalculateNormals();
    m.RecalculateBounds();
}
} // namespace

Mesh ExtrudeCells(const std::vector<std::string>& rows, float depth, Vector3 offset)
{
    Mesh m;
    const int H = int(rows.size());
    // The width comes from the first row, so no other row may be shorter. An empty list gives an
    // empty mesh.
    const int W = H ? int(rows[0].size()) : 0;
    auto filled = [&](int x, int y) { // y counted upwards from the bottom row
        // Cells outside the grid count as empty, which gives border cells their outer walls and
        // keeps the lookup below in range.
        if (x < 0 || y < 0 || x >= W || y >= H) return false;
        // Rows are written top first: with H = 3, y = 0 reads rows[2].
        return rows[size_t(H - 1 - y)][size_t(x)] == '#';
    };
    // Integer corner keys make sharing exact: cells that meet at a corner get the same vertex,
    // with no float comparison.
    std::map<std::tuple<int, int, int>, uint32_t> ids;
    auto vid = [&](int x, int y, int z) {
        auto key = std::make_tuple(x, y, z);
        auto it = ids.find(key);
        if (it != ids.end()) return it->second;
        uint32_t id = uint32_t(m.vertices.size());
        // Here z is only a flag for front or back; depth supplies the real coordinate.
        m.vertices.push_back(Vector3{float(x), float(y), z ? depth : 0.f} + offset);
        ids[key] = id;
        return id;
    };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (!filled(x, y)) continue;
            // Front face at z = 0 looks towards -z, back face at z = depth towards +z.
            Quad(m, vid(x, y, 0), vid(x, y + 1, 0), vid(x + 1, y + 1, 0), vid(x + 1, y, 0));
            Quad(m, vid(x, y, 1), vid(x + 1, y, 1), vid(x + 1, y + 1, 1), vid(x, y + 1, 1));
            // A wall is built only towards an empty neighbour. Between two filled cells it would
            // be a face inside the solid.
            if (!filled(x - 1, y)) Quad(m, vid(x, y, 0), vid(x, y, 1), vid(x, y + 1, 1), vid(x, y + 1, 0));
            if (!filled(x + 1, y)) Quad(m, vid(x + 1, y, 0), vid(x + 1, y + 1, 0), vid(x + 1, y + 1, 1), vid(x + 1, y, 1));
            if (!filled(x, y - 1)) Quad(m, vid(x, y, 0), vid(x + 1, y, 0), vid(x + 1, y, 1), vid(x, y, 1));
            if (!filled(x, y + 1)) Quad(m, vid(x, y + 1, 0), vid(x, y + 1, 1), vid(x + 1, y + 1, 1), vid(x + 1, y + 1, 0));
        }
    Finish(m);
    return m;
}

Mesh Sphere(float radius, int segments, int rings, Vector3 centre, bool seamCopies)
{
    Mesh m;
    // The extra column repeats the positions of column 0 but carries u = 1, so the texture needn't
    // run backwards across the last segment.
    const int cols = seamCopies ? segments + 1 : segments;
    // First vertex of ring r, counted from 1 because vertex 0 is the north pole. With 8 columns,
    // ring 3 starts at 1 + 2 * 8 = 17.
    auto ring = [&](int r) { return 1 + uint32_t((r - 1) * cols); };
    m.vertices.push_back(centre + Vector3{0, radius, 0});
    m.uv.push_back({0.5f, 1.f});
    for (int r = 1; r < rings; ++r) {
        float phi = engine::kPi * float(r) / float(rings);
        for (int s = 0; s < cols; ++s) {
            // The modulo gives the seam copy an angle of exactly 0, so its position matches column
            // 0 to the bit.
            float th = 2 * engine::kPi * float(s % segments) / float(segments);
            m.vertices.push_back(centre + Vector3{radius * std::sin(phi) * std::cos(th), radius * std::cos(phi),
                                                  radius * std::sin(phi) * std::sin(th)});
            m.uv.push_back({float(s) / float(segments), 1.f - float(r) / float(rings)});
        }
    }
    const uint32_t south = uint32_t(m.vertices.size());
    m.vertices.push_back(centre + Vector3{0, -radius, 0});
    m.uv.push_back({0.5f, 0.f});
    // For s + 1 == segments this reaches the seam copy if there is one, and otherwise wraps to
    // column 0.
    auto at = [&](int r, int s) { return ring(r) + uint32_t(seamCopies ? s : s % segments); };
    for (int s = 0; s < segments; ++s) {
        // Angles grow from +x towards +z, so going round is clockwise seen from above (+y).
        Tri(m, 0, at(1, s + 1), at(1, s));
        for (int r = 1; r + 1 < rings; ++r) Quad(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        Tri(m, south, at(rings - 1, s), at(rings - 1, s + 1));
    }
    Finish(m);
    // Replaces the averaged normals with exact radial ones, so both sides of the seam agree. It
    // comes after Finish, which has to size the array first.
    for (size_t i = 0; i < m.vertices.size(); ++i) m.normals[i] = (m.vertices[i] - centre).Normalized();
    return m;
}

Mesh Capsule(float radius, float height, int segments, int ringsPerCap)
{
    Mesh m;
    // Half the length of the straight part: height 4 and radius 1 give 1, with the tips at y = 2
    // and -2. The height must exceed twice the radius, or the caps meet or overlap.
    const float half = height * 0.5f - radius;
    std::vector<std::pair<float, float>> profile; // (ring radius, y) from top to bottom
    // Starts at 1 because the pole is a single vertex added separately. The last step reaches 90
    // degrees, the full radius at y = half; the next loop begins with its mirror, and the strip
    // between them is the cylinder.
    for (int r = 1; r <= ringsPerCap; ++r) {
        float phi = 0.5f * engine::kPi * float(r) / float(ringsPerCap);
        profile.push_back({radius * std::sin(phi), half + radius * std::cos(phi)});
    }
    for (int r = ringsPerCap; r >= 1; --r) {
        float phi = 0.5f * engine::kPi * float(r) / float(ringsPerCap);
        profile.push_back({radius * std::sin(phi), -half - radius * std::cos(phi)});
    }
    m.vertices.push_back({0, half + radius, 0});
    for (auto [rr, y] : profile)
        for (int s = 0; s < segments; ++s) {
            float th = 2 * engine::kPi * float(s) / float(segments);
            m.vertices.push_back({rr * std::cos(th), y, rr * std::sin(th)});
        }
    const uint32_t south = uint32_t(m.vertices.size());
    m.vertices.push_back({0, -half - radius, 0});
    const int rings = int(profile.size());
    // Rings count from 0 here, as they index the profile; the 1 skips the top pole.
    auto at = [&](int r, int s) { return 1 + uint32_t(r * segments + s % segments); };
    for (int s = 0; s < segments; ++s) {
        Tri(m, 0, at(0, s + 1), at(0, s));
        for (int r = 0; r + 1 < rings; ++r) Quad(m, at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r + 1, s));
        Tri(m, south, at(rings - 1, s), at(rings - 1, s + 1));
    }
    Finish(m);
    return m;
}

Mesh Torus(float majorRadius, float minorRadius, int segments, int sides)
{
    Mesh m;
    for (int s = 0; s < segments; ++s) {
        float th = 2 * engine::kPi * float(s) / float(segments);
        for (int k = 0; k < sides; ++k) {
            float ph = 2 * engine::kPi * float(k) / float(sides);
            float rr = majorRadius + minorRadius * std::cos(ph);
            m.vertices.push_back({rr * std::cos(th), minorRadius * std::sin(ph), rr * std::sin(th)});
        }
    }
    // Both indices wrap, closing the tube around the ring and around its own section. With 16
    // segments of 8 sides, at(16, 3) is 3 again.
    auto at = [&](int s, int k) { return uint32_t((s % segments) * sides + (k % sides)); };
    for (int s = 0; s < segments; ++s)
        for (int k = 0; k < sides; ++k) Quad(m, at(s, k), at(s, k + 1), at(s + 1, k + 1), at(s + 1, k));
    Finish(m);
    return m;
}

Mesh Sheet(float size, int cells)
{
    Mesh m;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m.vertices.push_back({size * (float(x) / float(cells) - 0.5f), 0.f, size * (float(z) / float(cells) - 0.5f)});
    // Each row has cells + 1 vertices and nothing wraps, so the border edges belong to one
    // triangle only.
    auto at = [&](int x, int z) { return uint32_t(z * (cells + 1) + x); };
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) Quad(m, at(x, z), at(x, z + 1), at(x + 1, z + 1), at(x + 1, z));
    Finish(m);
    return m;
}

// Sub-mesh s of the source joins sub-mesh s of the target, without welding any vertices. Both
// meshes must carry the same attributes, or normals and uv stop lining up with the vertices, and
// they must be different objects.
void Append(Mesh& to, const Mesh& from)
{
    // Taken before the insert, as it shifts the incoming indices: with 8 vertices present, index 3
    // becomes 11.
    const uint32_t base = uint32_t(to.vertices.size());
    to.vertices.insert(to.vertices.end(), from.vertices.begin(), from.vertices.end());
    to.normals.insert(to.normals.end(), from.normals.begin(), from.normals.end());
    to.uv.insert(to.uv.end(), from.uv.begin(), from.uv.end());
    if (to.subMeshes.size() < from.subMeshes.size()) to.subMeshes.resize(from.subMeshes.size());
    for (size_t s = 0; s < from.subMeshes.size(); ++s)
        for (uint32_t i : from.subMeshes[s]) to.subMeshes[s].push_back(base + i);
    to.RecalculateBounds();
}

void Translate(Mesh& m, Vector3 by)
{
    for (auto& v : m.vertices) v += by;
    // Normals don't change when a mesh is moved, but its bounds do.
    m.RecalculateBounds();
}

// A negative subMesh sums all of them; an index past the end gives 0. The total is kept in double
// so that many small triangles don't lose precision.
double Area(const Mesh& m, int subMesh)
{
    double a = 0;
    for (size_t si = 0; si < m.subMeshes.size(); ++si) {
        if (subMesh >= 0 && int(si) != subMesh) continue;
        const auto& s = m.subMeshes[si];
        for (size_t t = 0; t + 2 < s.size(); t += 3)
            a += 0.5 * double(Vector3::Cross(m.vertices[s[t + 1]] - m.vertices[s[t]], m.vertices[s[t + 2]] - m.vertices[s[t]]).Magnitude());
    }
    return a;
}

} // namespace slicetest
