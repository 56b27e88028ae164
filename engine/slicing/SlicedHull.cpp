/*
 * Turns one side of a finished cut into a scene object standing where the source stands. Both
 * public methods hand their side's mesh, convex hull and name suffix to CreatePiece, which creates
 * the object under the source's parent and gives it a mesh filter, a renderer and a SlicedPiece
 * marker. The source is only read.
 */
#include "engine/slicing/SlicedHull.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/slicing/SlicedPiece.h"

namespace engine {

namespace {

GameObject* CreatePiece(const SlicedHull& hull, const MeshPtr& mesh, const ConvexHull& convex, GameObject* source,
                        std::shared_ptr<Material> crossSection, const char* suffix)
{
    // A missing source or an absent mesh gives null silently, while a missing mesh filter is also
    // logged.
    if (!source || !mesh) return nullptr;
    if (!source->GetComponent<MeshFilter>()) {
        Debug::LogError("Cannot build a cut piece of " + source->name + ": it has no mesh holder");
        return nullptr;
    }
    Transform* st = source->transform();
    GameObject* piece = GameObject::Create(source->name + suffix, st->GetParent());
    piece->tag = source->tag;
    piece->layer = source->layer;
    // The piece has the same parent as the source, so copying the local values is enough to match
    // its placement.
    piece->transform()->SetLocalPosition(st->GetLocalPosition());
    piece->transform()->SetLocalRotation(st->GetLocalRotation());
    piece->transform()->SetLocalScale(st->GetLocalScale());
    piece->AddComponent<MeshFilter>()->mesh = mesh;

    // The source's materials for its own sub-meshes, the cross-section material on the cap.
    std::vector<MaterialPtr> materials;
    if (auto* renderer = source->GetComponent<MeshRenderer>()) materials = renderer->materials;
    const int cap = hull.capSubMesh;
    if (cap >= 0) {
        // With one material and cap 2, the last material fills slot 1 and the cross-section lands
        // in slot 2, so that slot and sub-mesh numbers agree.
        if (int(materials.size()) <= cap) {
            // Sub-meshes without a material of their own show the last one, as the renderer does.
            const MaterialPtr last = materials.empty() ? nullptr : materials.back();
            while (int(materials.size()) < cap) materials.push_back(last);
            materials.push_back(crossSection);
        } else if (crossSection) {
            materials[size_t(cap)] = crossSection;
        }
    }
    piece->AddComponent<MeshRenderer>()->materials = std::move(materials);

    auto* marker = piece->AddComponent<SlicedPiece>();
    marker->capSubMesh = cap;
    marker->convexHull = convex;
    return piece;
}

} // namespace

GameObject* SlicedHull::CreateUpperHull(GameObject* source, std::shared_ptr<Material> crossSection) const
{
    return CreatePiece(*this, upperMesh, upperConvex, source, std::move(crossSection), "_Upper");
}

GameObject* SlicedHull::CreateLowerHull(GameObject* source, std::shared_ptr<Material> crossSection) const
{
    return CreatePiece(*this, lowerMesh, lowerConvex, source, std::move(crossSection), "_Lower");
}

} // namespace engine
