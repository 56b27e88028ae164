#include "engine/slicing/SliceObject.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"
#include "engine/slicing/MeshSlicer.h"
#include "engine/slicing/SlicedPiece.h"

namespace engine {

namespace {
MeshSlicer& Slicer()
{
    // Cuts happen on the main thread; one slicer keeps its working buffers between them.
    static MeshSlicer slicer;
    return slicer;
}
} // namespace

std::optional<SlicedHull> SliceObject(GameObject* source, Vector3 worldPoint, Vector3 worldNormal,
                                      std::shared_ptr<Material>)
{
    if (!source) return std::nullopt;
    auto* filter = source->GetComponent<MeshFilter>();
    if (!filter) return std::nullopt;
    const MeshPtr& mesh = filter->sharedMesh();
    if (!mesh) return std::nullopt;
    Transform* t = source->transform();
    const Vector3 localPoint = t->InverseTransformPoint(worldPoint);
    // A normal goes into local space with the transpose of the local-to-world matrix, which keeps
    // it perpendicular to the plane under non-uniform scale.
    const Matrix4x4& m = t->LocalToWorldMatrix();
    const Vector3 localNormal{m.At(0, 0) * worldNormal.x + m.At(1, 0) * worldNormal.y + m.At(2, 0) * worldNormal.z,
                              m.At(0, 1) * worldNormal.x + m.At(1, 1) * worldNormal.y + m.At(2, 1) * worldNormal.z,
                              m.At(0, 2) * worldNormal.x + m.At(1, 2) * worldNormal.y + m.At(2, 2) * worldNormal.z};
    if (localNormal.Normalized() == Vector3{}) return std::nullopt;
    int cap = -1;
    if (auto* piece = source->GetComponent<SlicedPiece>()) cap = piece->capSubMesh;
    return Slicer().Slice(*mesh, Plane(localNormal, localPoint), cap);
}

} // namespace engine
