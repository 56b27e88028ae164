#pragma once
// Procedural meshes built on the CPU with normals and UVs. Front faces wind clockwise in the
// left-handed world, so (b - a) x (c - a) of every triangle points out of the shape.
#include "engine/geometry/Mesh.h"

#include <string>
#include <vector>

namespace engine {

class Fields;

enum class PrimitiveShape { None, Box, Sphere, Capsule, Cylinder, Plane, Blade };

// A procedural mesh as authored in content: {"shape": "Capsule", "radius": 0.3, "height": 1.8}.
struct PrimitiveDesc {
    PrimitiveShape shape = PrimitiveShape::None;
    Vector3 size{1, 1, 1};          // box edges; a plane uses x and z
    float radius = 0.5f;            // sphere, capsule, cylinder
    float height = 2.f;             // capsule (end to end) and cylinder, along y
    int segments = 24;              // around the y axis; a sphere has half as many rings
    std::vector<Vector2> outline;   // blade outline in the xy plane; empty: a leaf-shaped blade
    float thickness = 0.04f;        // blade extrusion along z
    // Blade edge: 0 gives straight walls; above 0 the faces shrink by this fraction of the
    // outline towards its centre and slope out to a sharp rim, which catches the light.
    float bevel = 0.f;
    float hubRadius = 0.f;          // blade hub: a round boss through the centre (sub-mesh 1); 0: none
    float hubThickness = 0.f;       // hub along z, end to end; at most the blade's: twice the blade's

    void Reflect(Fields& f);
    // Same shape and parameters, bit for bit: the cache key (bytes, not text).
    std::string Key() const;
    void AppendKey(std::string& key) const;
};

class Primitives {
public:
    // Centred box with the given edge lengths.
    static MeshPtr CreateBox(Vector3 size = {1, 1, 1});
    static MeshPtr CreateSphere(float radius = 0.5f, int segments = 24, int rings = 12);
    // Capsule along y; height is end to end and never below 2 * radius.
    static MeshPtr CreateCapsule(float radius = 0.5f, float height = 2.f, int segments = 24);
    static MeshPtr CreateCylinder(float radius = 0.5f, float height = 2.f, int segments = 24);
    // Plane in xz facing up, size.x by size.y, split into `subdivisions` squares per side.
    static MeshPtr CreatePlane(Vector2 size = {10, 10}, int subdivisions = 1);
    // A flat outline in the xy plane (any simple polygon, either winding) extruded along z, with an
    // optional bevelled rim and hub (see PrimitiveDesc); the hub is sub-mesh 1.
    static MeshPtr CreateBlade(const std::vector<Vector2>& outline, float thickness = 0.04f, float bevel = 0.f,
                               float hubRadius = 0.f, float hubThickness = 0.f);
    // The outline used when a blade has none: a pointed leaf one unit long.
    static std::vector<Vector2> DefaultBladeOutline();

    // Builds the mesh of a description; None and invalid sizes give null.
    static MeshPtr Create(const PrimitiveDesc& desc);
    // Like Create, but filters with the same description share one mesh (so they batch).
    // Treat the result as read-only; copy it before editing.
    static MeshPtr Shared(const PrimitiveDesc& desc);
    static void ClearCache();
};

} // namespace engine
