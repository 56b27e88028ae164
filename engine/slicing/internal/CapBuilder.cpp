#include "engine/slicing/internal/CapBuilder.h"

namespace engine::slicing {

namespace {
// From this many rings (an outline and its holes) on, the sweep is tried first: the ear clipper's
// cost grows with the holes, the sweep's only with the points.
constexpr size_t SWEEP_MIN_RINGS = 8;
} // namespace

void CapBuilder::Build(SliceWork& w, const OutlineLoops& loops, int k, int capIndex)
{
    Mesh& m = *w.piece[k];
    std::vector<uint32_t>& cap = m.subMeshes[size_t(capIndex)];
    capTriBegin = cap.size();
    capVertexBegin = w.capStart[k] = uint32_t(m.vertices.size());
    capCorners.clear();
    uvScale = float(1.0 / w.size);
    capNormal = k == UPPER ? Vector3{float(-w.n.x), float(-w.n.y), float(-w.n.z)} : Vector3{float(w.n.x), float(w.n.y), float(w.n.z)};
    for (size_t o = 0; o < loops.LoopCount(); ++o) {
        const bool orphan = loops.IsOrphan(o);
        if (!loops.IsOuter(o) && !orphan) continue;
        // An orphan hole (an open or inside-out surface) is capped on its own, facing the way its
        // outline winds, so the piece stays closed where the outline is.
        Triangulate(w, loops, o, orphan);
        if (orphan) EmitOrphan(w, k, cap);
        else EmitShared(w, k, cap);
    }
}

// Triangulates loop `outer` with its holes (an orphan alone, turned over) into capTris, indices
// into ringGeo.
void CapBuilder::Triangulate(const SliceWork& w, const OutlineLoops& loops, size_t outer, bool orphan)
{
    const double flip = orphan ? -1.0 : 1.0;
    ringPts.clear();
    ringStarts.clear();
    ringGeo.clear();
    auto addRing = [&](size_t l) {
        ringStarts.push_back(uint32_t(ringPts.size()));
        for (uint32_t i = loops.loopStart[l]; i < loops.loopStart[l + 1]; ++i) {
            const SliceWork::Geo& g = w.geos[loops.loopPoints[i]];
            ringPts.push_back(Point2d{flip * loops.sx * g.u, g.v});
            ringGeo.push_back(loops.loopPoints[i]);
        }
    };
    addRing(outer);
    if (!orphan)
        for (uint32_t c = loops.childStart[outer]; c < loops.childStart[outer + 1]; ++c) addRing(loops.children[c]);
    capTris.clear();
    if (ringStarts.size() >= SWEEP_MIN_RINGS &&
        sweep.Triangulate(ringPts.data(), ringPts.size(), ringStarts.data(), ringStarts.size(), capTris, w.noise))
        return;
    triangulator.Triangulate(ringPts.data(), ringPts.size(), ringStarts.data(), ringStarts.size(), capTris, w.noise, ringGeo.data());
}

Vector2 CapBuilder::CapUv(double u, double v) const
{
    return Vector2{float(u) * uvScale + 0.5f, float(v) * uvScale + 0.5f};
}

// The triangles of an outer loop, on one cap vertex per outline point (shared between the loops of
// this piece's cap).
void CapBuilder::EmitShared(SliceWork& w, int k, std::vector<uint32_t>& cap)
{
    Mesh& m = *w.piece[k];
    const double sx = k == UPPER ? -1.0 : 1.0;
    // Each ring point's vertex is looked up in its outline point once; the triangles' corners then
    // read this small list.
    pointVerts.assign(ringPts.size(), NONE);
    const size_t at = cap.size();
    cap.resize(at + capTris.size());
    uint32_t* out = cap.data() + at;
    for (uint32_t i : capTris) {
        uint32_t& v = pointVerts[i];
        if (v == NONE) {
            const uint32_t g = ringGeo[i];
            SliceWork::Geo& geo = w.geos[g];
            if (geo.cap[k] == NONE) {
                geo.cap[k] = uint32_t(m.vertices.size());
                capCorners.push_back(CapCorner{g, false});
                m.vertices.push_back(Vector3{float(geo.p.x), float(geo.p.y), float(geo.p.z)});
                if (w.hasNormals) m.normals.push_back(capNormal);
                if (w.hasUv) m.uv.push_back(CapUv(sx * geo.u, geo.v));
            }
            v = geo.cap[k];
        }
        *out++ = v;
    }
}

// The triangles of an orphan hole, on vertices of its own that face the other way.
void CapBuilder::EmitOrphan(SliceWork& w, int k, std::vector<uint32_t>& cap)
{
    Mesh& m = *w.piece[k];
    const double sx = k == UPPER ? -1.0 : 1.0;
    pointVerts.assign(ringPts.size(), NONE);
    for (uint32_t i : capTris) {
        if (pointVerts[i] == NONE) {
            const SliceWork::Geo& g = w.geos[ringGeo[i]];
            pointVerts[i] = uint32_t(m.vertices.size());
            capCorners.push_back(CapCorner{ringGeo[i], true});
            m.vertices.push_back(Vector3{float(g.p.x), float(g.p.y), float(g.p.z)});
            if (w.hasNormals) m.normals.push_back(-capNormal);
            if (w.hasUv) m.uv.push_back(CapUv(-sx * g.u, g.v));
        }
        cap.push_back(pointVerts[i]);
    }
}

void CapBuilder::Mirror(SliceWork& w, int capIndex)
{
    Mesh& m = *w.piece[UPPER];
    const std::vector<uint32_t>& from = w.piece[LOWER]->subMeshes[size_t(capIndex)];
    std::vector<uint32_t>& cap = m.subMeshes[size_t(capIndex)];
    const uint32_t base = w.capStart[UPPER] = uint32_t(m.vertices.size());
    const Vector3 upNormal{float(-w.n.x), float(-w.n.y), float(-w.n.z)};
    // The positions are the lower cap's, in the same order.
    const std::vector<Vector3>& lower = w.piece[LOWER]->vertices;
    m.vertices.insert(m.vertices.end(), lower.begin() + capVertexBegin, lower.begin() + capVertexBegin + capCorners.size());
    for (const CapCorner& c : capCorners) {
        if (w.hasNormals) m.normals.push_back(c.orphan ? -upNormal : upNormal);
        if (!w.hasUv) continue;
        const SliceWork::Geo& g = w.geos[c.geo];
        m.uv.push_back(CapUv(c.orphan ? g.u : -g.u, g.v));
    }
    const uint32_t shift = base - capVertexBegin;
    const size_t at = cap.size(), end = capTriBegin + (from.size() - capTriBegin) / 3 * 3;
    cap.resize(at + (end - capTriBegin));
    uint32_t* out = cap.data() + at;
    for (size_t t = capTriBegin; t < end; t += 3, out += 3) {
        out[0] = from[t] + shift;
        out[1] = from[t + 2] + shift;
        out[2] = from[t + 1] + shift;
    }
}

} // namespace engine::slicing
