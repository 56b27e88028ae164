#include "engine/slicing/MeshSlicer.h"

#include "engine/slicing/internal/CapBuilder.h"
#include "engine/slicing/internal/OutlineLoops.h"
#include "engine/slicing/internal/PieceHull.h"
#include "engine/slicing/internal/SideSplit.h"
#include "engine/slicing/internal/SliceWork.h"

#include <algorithm>
#include <cmath>

namespace engine {

using namespace slicing;

// A cut runs in stages over one SliceWork: sides and splitting, then per piece its outline loops
// and cap, then the pieces' bounds and hulls.
struct MeshSlicer::Impl {
    SliceWork work;
    OutlineLoops loops;
    CapBuilder caps;
    PieceHull hulls;

    bool Run(const Mesh& mesh, const Plane& plane, int capSubMesh, SlicedHull& out, bool buildHulls);
    void PreparePieces(int outSubMeshes, size_t guess);
    void BuildCaps(int capIndex);
    void SetBounds();
};

MeshSlicer::MeshSlicer() : impl(std::make_unique<Impl>()) {}
MeshSlicer::~MeshSlicer() = default;

std::optional<SlicedHull> MeshSlicer::Slice(const Mesh& mesh, const Plane& localPlane, int capSubMesh)
{
    SlicedHull hull;
    if (!SliceInto(mesh, localPlane, capSubMesh, hull)) return std::nullopt;
    return hull;
}

bool MeshSlicer::SliceInto(const Mesh& mesh, const Plane& localPlane, int capSubMesh, SlicedHull& out)
{
    // Reuse the output meshes only when no one else holds them and they are not the source.
    for (MeshPtr* m : {&out.upperMesh, &out.lowerMesh})
        if (!*m || m->use_count() > 1 || m->get() == &mesh) *m = std::make_shared<Mesh>();
    return impl->Run(mesh, localPlane, capSubMesh, out, buildConvexHulls);
}

bool MeshSlicer::Impl::Run(const Mesh& mesh, const Plane& plane, int capSubMesh, SlicedHull& out, bool buildHulls)
{
    SliceWork& w = work;
    w.src = &mesh;
    w.vertexCount = uint32_t(std::min<size_t>(mesh.vertices.size(), SliceWork::PLACE_INDEX));
    if (!ClassifyVertices(w, plane)) return false;
    w.hasNormals = mesh.normals.size() == mesh.vertices.size();
    w.hasUv = mesh.uv.size() == mesh.vertices.size();

    const int sourceSubMeshes = int(mesh.subMeshes.size());
    const int capIndex = (capSubMesh >= 0 && capSubMesh < sourceSubMeshes) ? capSubMesh : sourceSubMeshes;
    w.piece[UPPER] = out.upperMesh.get();
    w.piece[LOWER] = out.lowerMesh.get();
    // About two crossing edges per cut triangle, and cut triangles grow with the square root of the
    // count; the tables grow on their own if this guess is short.
    const size_t guess = size_t(std::sqrt(double(mesh.TriangleCount()))) * 8 + 64;
    PreparePieces(std::max(sourceSubMeshes, capIndex + 1), guess);

    AssignSideVertices(w);
    w.ResetOutline(guess);
    SplitTriangles(w);
    if (w.triangleCount[UPPER] == 0 || w.triangleCount[LOWER] == 0) return false;

    BuildCaps(capIndex);
    out.capSubMesh = capIndex;
    SetBounds();
    if (buildHulls) {
        hulls.Build(w, UPPER, out.upperConvex);
        hulls.Build(w, LOWER, out.lowerConvex);
    } else {
        for (ConvexHull* h : {&out.upperConvex, &out.lowerConvex}) {
            h->vertices.clear();
            h->triangles.clear();
        }
    }
    return true;
}

// Empties the output meshes, keeping their room, and reserves what the cut will likely need.
void MeshSlicer::Impl::PreparePieces(int outSubMeshes, size_t guess)
{
    const Mesh& src = *work.src;
    const int sourceSubMeshes = int(src.subMeshes.size());
    for (int k = 0; k < 2; ++k) {
        Mesh* m = work.piece[k];
        m->name = src.name;
        const size_t reserveVerts = work.sideCount[k] + 3 * guess;
        m->vertices.clear();
        m->normals.clear();
        m->uv.clear();
        m->vertices.reserve(reserveVerts);
        if (work.hasNormals) m->normals.reserve(reserveVerts);
        if (work.hasUv) m->uv.reserve(reserveVerts);
        m->subMeshes.resize(size_t(outSubMeshes));
        // The source's own sub-meshes are written over from their start (see TriangleWriter).
        for (int s = 0; s < outSubMeshes; ++s) {
            if (s < sourceSubMeshes) m->subMeshes[size_t(s)].reserve(src.subMeshes[size_t(s)].size() * 3 / 5 + 48);
            else m->subMeshes[size_t(s)].clear();
        }
    }
}

// The lower cap first; the upper one is its mirror when the outlines of both pieces match and close.
void MeshSlicer::Impl::BuildCaps(int capIndex)
{
    loops.Build(work, LOWER);
    caps.Build(work, loops, LOWER, capIndex);
    if (work.mirrored && !loops.open) {
        caps.Mirror(work, capIndex);
        return;
    }
    loops.Build(work, UPPER);
    caps.Build(work, loops, UPPER, capIndex);
}

// Cap vertices repeat outline points the piece already holds: the bounds need only the side
// vertices (measured as they were copied) and the points made on the plane.
void MeshSlicer::Impl::SetBounds()
{
    for (int k = 0; k < 2; ++k) {
        Mesh& m = *work.piece[k];
        Vector3 mn = work.sideMin[k], mx = work.sideMax[k];
        for (uint32_t i = work.sideCount[k]; i < work.capStart[k]; ++i) {
            mn = Vector3::Min(mn, m.vertices[i]);
            mx = Vector3::Max(mx, m.vertices[i]);
        }
        m.bounds.SetMinMax(mn, mx);
        m.MarkChanged();
    }
}

} // namespace engine
