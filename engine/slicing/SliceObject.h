#pragma once
// Cutting scene objects: the plane is given in world space and moved into the object's own space.
#include "engine/math/Vector.h"
#include "engine/slicing/SlicedHull.h"

#include <memory>
#include <optional>

namespace engine {

class GameObject;
class Material;

// Cuts the mesh of `source` (its MeshFilter) by the plane through `worldPoint` with `worldNormal`.
// None when the object has no mesh holder, or the plane misses or only touches the mesh.
// `crossSection` is not used by the cut itself; the hull's objects take their cap material when
// they are created.
std::optional<SlicedHull> SliceObject(GameObject* source, Vector3 worldPoint, Vector3 worldNormal,
                                      std::shared_ptr<Material> crossSection = nullptr);

} // namespace engine
