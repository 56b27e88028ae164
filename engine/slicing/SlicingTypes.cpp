/*
 * Makes the SlicedPiece component known to the type registry and registers the mesh loader.
 */
#include "engine/slicing/SlicingTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/slicing/MeshIO.h"
#include "engine/slicing/SlicedPiece.h"

namespace engine {

void RegisterSlicingTypes()
{
    TypeRegistry::RegisterComponent<SlicedPiece>();
    MeshIO::RegisterLoader();
}

} // namespace engine
