#pragma once
// Marks an object made from a cut: which sub-mesh holds the cut faces, so a second cut adds to it
// instead of piling up sub-meshes.
#include "engine/core/Component.h"

namespace engine {

class SlicedPiece : public Component {
    ENGINE_COMPONENT(SlicedPiece)
public:
    int capSubMesh = -1;
};

} // namespace engine
