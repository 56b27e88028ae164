#pragma once
// Registers the slicing module's component and teaches Resources to load .obj and .off meshes.
namespace engine {
void RegisterSlicingTypes();
}
