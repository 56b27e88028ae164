#pragma once
// Cutting scene objects: the plane is given in world space and moved into the object's own space.
#include "engine/math/Vector.h"
#include "engine/slicing/SlicedHull.h"

#include <memory>
#include <optional>

namespace engine {

class GameObject;
class Material;

// Cuts the mesh of `source` (its MeshFilter) by the plane through `worldPoint` with `worldNormal`;
// the upper piece is the one the normal points to. None when the object has no mesh holder, or the
// plane misses or only touches the mesh. A piece of an earlier cut keeps adding to its cap
// sub-mesh. `crossSection` plays no part in the cut itself: the hull's objects take their cap
// material when they are created from it.
std::optional<SlicedHull> SliceObject(GameObject* source, Vector3 worldPoint, Vector3 worldNormal,
                                      std::shared_ptr<Material> crossSection = nullptr);

} // namespace engine
