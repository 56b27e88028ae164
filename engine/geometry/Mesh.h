#pragma once
// A triangle mesh kept on the CPU: the slicer and the colliders read it, the renderer uploads it
// again whenever its version changes.
#include "engine/math/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Mesh {
public:
    std::string name;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;                  // empty or one per vertex
    std::vector<Vector2> uv;                       // empty or one per vertex
    std::vector<std::vector<uint32_t>> subMeshes;  // triangle lists, one per material
    Bounds bounds;

    size_t TriangleCount() const;
    void RecalculateBounds();
    // Smooth normals from the faces around each vertex.
    void RecalculateNormals();
    // Marks the GPU copy stale after the CPU data changed.
    void MarkChanged() { ++version; }
    uint64_t Version() const { return version; }

private:
    uint64_t version = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

} // namespace engine
