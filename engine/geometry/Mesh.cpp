/*
 * Derives a mesh's triangle count, bounds and normals from its vertex and index lists, none of
 * which update themselves when those lists change.
 */
#include "engine/geometry/Mesh.h"

namespace engine {

size_t Mesh::TriangleCount() const
{
    size_t n = 0;
    for (const auto& s : subMeshes) n += s.size() / 3;
    return n;
}

void Mesh::RecalculateBounds()
{
    if (vertices.empty()) { bounds = Bounds(); return; }
    Vector3 mn = vertices[0], mx = vertices[0];
    for (const auto& v : vertices) { mn = Vector3::Min(mn, v); mx = Vector3::Max(mx, v); }
    bounds.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals()
{
    normals.assign(vertices.size(), Vector3{});
    for (const auto& s : subMeshes)
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            // A triangle with an index past the vertex list adds nothing.
            if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
            // Clockwise front faces in a left-handed world: (b-a) x (c-a) points outwards.
            Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger faces pull the shared normal harder.
            normals[a] += n; normals[b] += n; normals[c] += n;
        }
    for (auto& n : normals) n = n.Normalized();
    MarkChanged();
}

} // namespace engine
