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
    // Mixed over the shaded colour by its alpha (a hit flash: white at 0.8); alpha 0: no effect.
    Color overlayColor{1, 1, 1, 0};

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The first material, or null.
    MaterialPtr material() const { return materials.empty() ? nullptr : materials[0]; }
    void SetMaterial(MaterialPtr m);
    // Material used for a sub-mesh (Material::Default() when there are none).
    const MaterialPtr& MaterialFor(size_t subMesh) const;

    static const std::vector<MeshRenderer*>& All();

    // A pose seen only in the picture, applied in the object's own space before its transform:
    // breathing, a sway or a knock-back that leaves colliders and physics where they are.
    void SetRenderOffset(Vector3 position, Quaternion rotation, Vector3 scale);
    void ClearRenderOffset() { SetRenderOffset({}, Quaternion::identity(), Vector3::one()); }
    bool HasRenderOffset() const { return offsetActive; }
    Matrix4x4 RenderOffset() const { return Matrix4x4::TRS(offsetPosition, offsetRotation, offsetScale); }

    // Filled by the renderer: the world matrices of the last pose it saw.
    struct PoseCache {
        uint64_t version = 0;   // transform version the matrices belong to
        InstanceData data;
        float maxScale = 1;     // largest axis scale, for the bounding sphere
        uint64_t offsetVersion = 0;
    };
    PoseCache pose;
    Ref<MeshFilter> filter; // found on enable; looked for again while missing
    uint64_t OffsetVersion() const { return offsetVersion; }

private:
    Vector3 offsetPosition;
    Quaternion offsetRotation = Quaternion::identity();
    Vector3 offsetScale{1, 1, 1};
    bool offsetActive = false;
    uint64_t offsetVersion = 0;
};

} // namespace engine
