#pragma once
// Builds one mesh from several primitives placed in the object's space (a figure's head, body and
// limbs) and gives it to the MeshFilter on the same object. Each part names the sub-mesh (and so
// the material) it lands in. Identical part lists share one mesh.
#include "engine/core/Component.h"
#include "engine/render/Primitives.h"

#include <vector>

namespace engine {

struct CompoundPart {
    PrimitiveDesc primitive;
    Vector3 position;
    Vector3 rotation; // Euler angles
    Vector3 scale{1, 1, 1};
    int subMesh = 0;

    void Reflect(Fields& f);
};

class CompoundMesh : public Component {
    ENGINE_COMPONENT(CompoundMesh)
public:
    std::vector<CompoundPart> parts;

    void Reflect(Fields& f) override;
    void Awake() override;

    // The merged mesh of `parts` (cached by their description).
    static MeshPtr Build(const std::vector<CompoundPart>& parts);
    static void ClearCache();
};

} // namespace engine
