/*
 * Builds the authored primitive on Awake or at the first request; sharedMesh leaves a mesh already
 * set alone.
 */
#include "engine/render/MeshFilter.h"

#include "engine/content/Fields.h"

namespace engine {

void MeshFilter::Reflect(Fields& f)
{
    f("mesh", mesh);
    f("primitive", primitive);
}

void MeshFilter::Awake() { sharedMesh(); }

const MeshPtr& MeshFilter::sharedMesh()
{
    if (!mesh && primitive.shape != PrimitiveShape::None) mesh = Primitives::Shared(primitive);
    return mesh;
}

} // namespace engine
