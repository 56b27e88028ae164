#pragma once
// Measurements of a triangle mesh that the slicer's checks and the game's piece masses share.
#include "engine/geometry/Mesh.h"

namespace engine {

// True when every edge, after welding vertices at equal positions, is used exactly twice, once in
// each direction: a closed, consistently wound surface. An empty mesh or a triangle with two welded
// corners is not closed.
bool IsWatertight(const Mesh& mesh);

// Signed volume enclosed by the triangles of every sub-mesh, positive when the faces wind outwards.
// Measured about `about` (a point near the mesh keeps far-away meshes precise); the result does not
// depend on it for a closed mesh.
double MeshVolume(const Mesh& mesh, Vector3 about = {});

} // namespace engine
