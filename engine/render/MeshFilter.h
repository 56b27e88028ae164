#pragma once
// Holds the mesh an object shows: a mesh given in code (the slicer's pieces) or a procedural one
// authored in content as "primitive": {"shape": "Box", "size": [1, 2, 1]}.
#include "engine/core/Component.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    MeshPtr mesh;               // shared with other filters when built from the same primitive
    PrimitiveDesc primitive;    // used when no mesh is given

    void Reflect(Fields& f) override;
    void Awake() override;
    // The mesh, building the authored primitive first if there is none yet.
    const MeshPtr& sharedMesh();
};

} // namespace engine
