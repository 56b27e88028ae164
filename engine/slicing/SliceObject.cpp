#include "engine/slicing/SliceObject.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/MeshSlicer.h"
#include "engine/slicing/SlicedPiece.h"

namespace engine {

namespace {
MeshSlicer& Slicer()
{
    // The slicer keeps its working buffers between cuts.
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
    Vector3 localPoint = t->InverseTransformPoint(worldPoint);
    // A normal goes into local space with the transpose of the local-to-world matrix, which keeps
    // it perpendicular to the plane under non-uniform scale.
    Matrix4x4 m = t->LocalToWorldMatrix();
    Vector3 localNormal{m.At(0, 0) * worldNormal.x + m.At(1, 0) * worldNormal.y + m.At(2, 0) * worldNormal.z,
                        m.At(0, 1) * worldNormal.x + m.At(1, 1) * worldNormal.y + m.At(2, 1) * worldNormal.z,
                        m.At(0, 2) * worldNormal.x + m.At(1, 2) * worldNormal.y + m.At(2, 2) * worldNormal.z};
    if (localNormal.Normalized() == Vector3{}) return std::nullopt;
    int cap = -1;
    if (auto* piece = source->GetComponent<SlicedPiece>()) cap = piece->capSubMesh;
    return Slicer().Slice(*mesh, Plane(localNormal, localPoint), cap);
}

static GameObject* CreatePiece(const SlicedHull& hull, const MeshPtr& mesh, GameObject* source,
                               std::shared_ptr<Material> crossSection, const char* suffix)
{
    if (!source || !mesh) return nullptr;
    auto* srcFilter = source->GetComponent<MeshFilter>();
    if (!srcFilter) {
        Debug::LogError("Cannot build a cut piece of " + source->name + ": it has no mesh holder");
        return nullptr;
    }
    Transform* st = source->transform();
    GameObject* piece = GameObject::Create(source->name + suffix, st->GetParent());
    piece->tag = source->tag;
    piece->layer = source->layer;
    piece->transform()->SetLocalPosition(st->GetLocalPosition());
    piece->transform()->SetLocalRotation(st->GetLocalRotation());
    piece->transform()->SetLocalScale(st->GetLocalScale());
    piece->AddComponent<MeshFilter>()->mesh = mesh;
    auto* renderer = piece->AddComponent<MeshRenderer>();
    std::vector<MaterialPtr> materials;
    if (auto* srcRenderer = source->GetComponent<MeshRenderer>()) materials = srcRenderer->materials;
    int cap = hull.capSubMesh;
    if (cap >= 0) {
        if (int(materials.size()) <= cap) {
            // Sub-meshes without their own material take the last one, as the renderer does.
            MaterialPtr last = materials.empty() ? nullptr : materials.back();
            while (int(materials.size()) < cap) materials.push_back(last);
            materials.push_back(crossSection);
        } else if (crossSection) {
            materials[size_t(cap)] = crossSection;
        }
    }
    renderer->materials = std::move(materials);
    piece->AddComponent<SlicedPiece>()->capSubMesh = cap;
    return piece;
}

GameObject* SlicedHull::CreateUpperHull(GameObject* source, std::shared_ptr<Material> crossSection) const
{
    return CreatePiece(*this, upperMesh, source, std::move(crossSection), "_Upper");
}

GameObject* SlicedHull::CreateLowerHull(GameObject* source, std::shared_ptr<Material> crossSection) const
{
    return CreatePiece(*this, lowerMesh, source, std::move(crossSection), "_Lower");
}

} // namespace engine
