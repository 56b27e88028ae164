#pragma once
// Draws the mesh of the object's MeshFilter, one material per sub-mesh (the last material also
// serves any further sub-meshes). Renderers sharing mesh and material are drawn together.
#include "engine/core/Component.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"
#include "engine/render/backend/RenderBackend.h"

#include <vector>

namespace engine {

class MeshFilter;

class MeshRenderer : public Component {
    ENGINE_COMPONENT(MeshRenderer)
public:
    std::vector<MaterialPtr> materials;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The first material, or null.
    MaterialPtr material() const { return materials.empty() ? nullptr : materials[0]; }
    void SetMaterial(MaterialPtr m);
    // Material used for a sub-mesh (Material::Default() when there are none).
    const MaterialPtr& MaterialFor(size_t subMesh) const;

    static const std::vector<MeshRenderer*>& All();

    // Filled by the renderer: the world matrices of the last pose it saw.
    struct PoseCache {
        uint64_t version = 0;   // transform version the matrices belong to
        InstanceData data;
        float maxScale = 1;     // largest axis scale, for the bounding sphere
    };
    PoseCache pose;
    Ref<MeshFilter> filter; // found on enable; looked for again while missing
};

} // namespace engine
