/*
 * Makes a collision shape from a mesh in one of two ways. A non-convex collider on a static object
 * keeps its triangles; a convex one, or one on a moving body, becomes a convex hull with its
 * centroid and volume worked out. Vertices are scaled before either shape is built, so a new scale
 * needs a new shape.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/physics/internal/PhysicsState.h"
#include "engine/geometry/Mesh.h"

#include <LinearMath/btConvexHull.h>

#include <cmath>

namespace engine {

namespace {

// Bullet rounds a hull outwards by its margin; a small one keeps pieces close to their mesh.
constexpr btScalar HULL_MARGIN = btScalar(0.01);

// Centroid and volume of a closed triangle surface (signed tetrahedra from a point inside).
void VolumeCentroid(const std::vector<btVector3>& v, const std::vector<unsigned>& tris, btVector3& centroid, btScalar& volume)
{
    // The mean of the points serves as the common tip of the tetrahedra; working near the surface
    // keeps rounding errors small for a mesh far from its origin.
    btVector3 ref(0, 0, 0);
    for (const btVector3& p : v) ref += p;
    ref /= btScalar(v.size());
    double vol = 0;
    btVector3 sum(0, 0, 0);
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        btVector3 a = v[tris[i]] - ref, b = v[tris[i + 1]] - ref, c = v[tris[i + 2]] - ref;
        // Signed volume of the tetrahedron from ref to this triangle. Its centroid is (a + b + c)
        // / 4 from ref, hence the weight below. Reversed winding flips the sign of both vol and
        // sum, so their quotient still comes out right.
        btScalar t = a.dot(b.cross(c)) / 6;
        vol += t;
        sum += (a + b + c) * (t / 4);
    }
    // A flat hull, or one without triangles, has no volume to divide by, so the mean point stands
    // in as centroid.
    if (std::fabs(vol) < 1e-12) {
        centroid = ref;
        volume = 0;
        return;
    }
    centroid = ref + sum / btScalar(vol);
    volume = btScalar(std::fabs(vol));
}

bool BuildHull(const std::vector<btVector3>& points, ColliderShape& out)
{
    std::vector<btVector3> hull;
    std::vector<unsigned> tris;
    HullDesc desc;
    desc.mFlags = QF_TRIANGLES;
    desc.mVcount = unsigned(points.size());
    desc.mVertices = points.data();
    desc.mVertexStride = sizeof(btVector3);
    desc.mMaxVertices = MeshCollider::MAX_HULL_POINTS;
    HullLibrary lib;
    HullResult result;
    if (points.size() >= 4 && lib.CreateConvexHull(desc, result) == QE_OK && result.mNumOutputVertices >= 4) {
        for (unsigned i = 0; i < result.mNumOutputVertices; ++i) hull.push_back(result.m_OutputVertices[int(i)]);
        for (unsigned i = 0; i < result.mNumIndices; ++i) tris.push_back(result.m_Indices[int(i)]);
    }
    // The hull has been copied out by now, so the library's buffers can go, whether or not a hull
    // was made.
    lib.ReleaseResult(result);
    if (hull.empty()) {
        // Flat or degenerate: the points themselves (evenly thinned) make a flat hull.
        size_t stride = points.size() / MeshCollider::MAX_HULL_POINTS + 1;
        // The stride keeps the count within the limit: if that were 100, 250 points would give
        // stride 3 and 84 points.
        for (size_t i = 0; i < points.size(); i += stride) hull.push_back(points[i]);
    }
    VolumeCentroid(hull, tris, out.centroid, out.volume);
    auto shape = std::make_unique<btConvexHullShape>();
    shape->setMargin(HULL_MARGIN); // before the bounds are cached, which include it
    // Points are stored relative to the centroid, which puts the shape's origin at its centre of
    // mass; out.centroid carries the offset. Passing false puts off the bounds update until all
    // points are in.
    for (const btVector3& p : hull) shape->addPoint(p - out.centroid, false);
    shape->recalcLocalAabb();
    out.shape = std::move(shape);
    return true;
}

bool BuildTriangles(const Mesh& mesh, Vector3 scale, ColliderShape& out)
{
    // Non-finite vertices stay in the list, since dropping them would shift the indices; the
    // triangles that use them are skipped below.
    for (Vector3 v : mesh.vertices) out.meshVertices.push_back(ToBt(Vector3::Scale(v, scale)));
    size_t n = out.meshVertices.size();
    for (const auto& sub : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sub.size(); i += 3) {
            uint32_t a = sub[i], b = sub[i + 1], c = sub[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            if (!IsFinite(out.meshVertices[a]) || !IsFinite(out.meshVertices[b]) || !IsFinite(out.meshVertices[c])) continue;
            out.meshIndices.insert(out.meshIndices.end(), {int(a), int(b), int(c)});
        }
    if (out.meshIndices.empty()) return false;
    btIndexedMesh part;
    part.m_numTriangles = int(out.meshIndices.size() / 3);
    // Bullet reads both arrays in place, so they live in `out` beside the shape and must not be
    // resized or freed while it exists.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.meshIndices.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = int(n);
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.meshVertices.data());
    part.m_vertexStride = sizeof(btVector3);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    out.triangles = std::make_unique<btTriangleIndexVertexArray>();
    out.triangles->addIndexedMesh(part, PHY_INTEGER);
    out.shape = std::make_unique<btBvhTriangleMeshShape>(out.triangles.get(), true);
    out.centroid = btVector3(0, 0, 0);
    out.volume = 0;
    return true;
}

} // namespace

void MeshCollider::Reflect(Fields& f)
{
    Collider::Reflect(f);
    f("sharedMesh", sharedMesh);
    f("convex", convex);
}

Collider::ShapeKey MeshCollider::Key() const
{
    ShapeKey k;
    k.ptr = sharedMesh.get();
    // The version catches a mesh edited in place, which the pointer alone would miss.
    k.version = sharedMesh ? sharedMesh->Version() : 0;
    k.v[0] = convex ? 1.f : 0.f;
    return k;
}

bool MeshCollider::BuildShape(Vector3 lossyScale, bool forMovingBody, ColliderShape& out) const
{
    if (!sharedMesh || sharedMesh->vertices.empty()) return false;
    // Bullet's triangle mesh shape is for static objects, so a moving body gets a hull even when
    // convex is off.
    if (!convex && !forMovingBody) return BuildTriangles(*sharedMesh, lossyScale, out);
    std::vector<btVector3> points;
    points.reserve(sharedMesh->vertices.size());
    for (Vector3 v : sharedMesh->vertices) {
        Vector3 p = Vector3::Scale(v, lossyScale);
        if (IsFinite(p)) points.push_back(ToBt(p));
    }
    if (points.empty()) return false;
    return BuildHull(points, out);
}

} // namespace engine
