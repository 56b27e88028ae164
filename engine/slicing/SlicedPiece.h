#pragma once
// Marks an object made from a cut: which sub-mesh holds the cut faces, so that cutting it again adds
// to that sub-mesh instead of piling up new ones, and the convex hull of the piece's vertices for a
// convex collider.
#include "engine/core/Component.h"
#include "engine/slicing/QuickHull.h"

namespace engine {

class SlicedPiece : public Component {
    ENGINE_COMPONENT(SlicedPiece)
public:
    int capSubMesh = -1;
    ConvexHull convexHull; // in the piece's own space
};

} // namespace engine
