#pragma once
// Small closed (and one open) meshes built in code for the slicer tests, plus the area measurement
// the tests make on pieces (closure and volume are the engine's own, in MeshMeasures.h).
#include "engine/geometry/MeshMeasures.h"

#include <string>
#include <vector>

namespace slicetest {

using engine::Mesh;
using engine::Vector3;

// Unit cells on a grid ('#' filled), rows from the top (+y) down, extruded from z = 0 to `depth`.
// Vertices are shared between neighbouring cells, so the result is closed and T-junction free.
Mesh ExtrudeCells(const std::vector<std::string>& rows, float depth, Vector3 offset = {});
// Latitude-longitude sphere with single pole vertices; `seamCopies` duplicates the seam meridian
// (same positions, own UVs) the way exported game meshes do.
Mesh Sphere(float radius, int segments, int rings, Vector3 centre = {}, bool seamCopies = false);
// Y-axis capsule: total height includes the two hemispheres.
Mesh Capsule(float radius, float height, int segments, int ringsPerCap);
// Torus around the y axis.
Mesh Torus(float majorRadius, float minorRadius, int segments, int sides);
// Open square sheet in the xz plane at y = 0.
Mesh Sheet(float size, int cells);
void Append(Mesh& to, const Mesh& from);
void Translate(Mesh& m, Vector3 by);

using engine::IsWatertight;
using engine::MeshVolume;
double Area(const Mesh& m, int subMesh = -1);

} // namespace slicetest
