#include "engine/slicing/internal/PieceHull.h"

#include "engine/slicing/MeshSlicer.h"
#include "engine/slicing/internal/Lanes.h"

#include <algorithm>

namespace engine::slicing {

namespace {
// Grid used to pick hull candidates from a big piece: the farthest vertex from the centre per cell.
constexpr int HULL_GRID = 4;
constexpr int CELLS = HULL_GRID * HULL_GRID * HULL_GRID;
static_assert(CELLS <= int(MeshSlicer::MAX_HULL_POINTS));
} // namespace

void PieceHull::Build(const SliceWork& w, int k, ConvexHull& hull)
{
    const Vector3* vs = w.piece[k]->vertices.data();
    const uint32_t count = w.capStart[k];
    if (count <= MeshSlicer::MAX_HULL_POINTS) {
        quickHull.Build(vs, count, hull);
        return;
    }
    PickPerCell(vs, count, w.piece[k]->bounds);
    quickHull.Build(hullInput.data(), hullInput.size(), hull);
}

// Too many corners for a collider: keeps the vertex farthest from the centre in each cell of a
// coarse grid, which keeps the extremes on every side. The cell and distance of every vertex come
// first (a loop without branches, four vertices at a time), then the farthest per cell.
void PieceHull::PickPerCell(const Vector3* vs, uint32_t count, const Bounds& b)
{
    const Vector3 mn = b.min(), ext = b.size();
    const Vector3 c = b.center;
    const float inv[3] = {ext.x > 0 ? HULL_GRID / ext.x : 0.f, ext.y > 0 ? HULL_GRID / ext.y : 0.f, ext.z > 0 ? HULL_GRID / ext.z : 0.f};
    cellBest.assign(CELLS, NONE);
    cellDist.assign(CELLS, -1.f);
    vertexCell.resize(count);
    vertexDist.resize(count);
    uint32_t* cells = vertexCell.data();
    float* dists = vertexDist.data();
    const float top = float(HULL_GRID - 1);
    uint32_t i = 0;
    const F4 mnx = Splat(mn.x), mny = Splat(mn.y), mnz = Splat(mn.z);
    const F4 ix = Splat(inv[0]), iy = Splat(inv[1]), iz = Splat(inv[2]);
    const F4 cx4 = Splat(c.x), cy4 = Splat(c.y), cz4 = Splat(c.z), top4 = Splat(top);
    for (; i + 4 <= count; i += 4) {
        F4 x, y, z;
        LoadXyz4(vs + i, x, y, z);
        F4 fx = (x - mnx) * ix, fy = (y - mny) * iy, fz = (z - mnz) * iz;
        fx = fx < top4 ? fx : top4;
        fy = fy < top4 ? fy : top4;
        fz = fz < top4 ? fz : top4;
        const I4 cell = (__builtin_convertvector(fz, I4) * HULL_GRID + __builtin_convertvector(fy, I4)) * HULL_GRID +
                        __builtin_convertvector(fx, I4);
        const F4 dx = x - cx4, dy = y - cy4, dz = z - cz4;
        const F4 dist = dx * dx + dy * dy + dz * dz;
        std::memcpy(cells + i, &cell, sizeof cell);
        std::memcpy(dists + i, &dist, sizeof dist);
    }
    for (; i < count; ++i) {
        const Vector3 p = vs[i];
        const int cx = int(std::min((p.x - mn.x) * inv[0], top));
        const int cy = int(std::min((p.y - mn.y) * inv[1], top));
        const int cz = int(std::min((p.z - mn.z) * inv[2], top));
        cells[i] = uint32_t((cz * HULL_GRID + cy) * HULL_GRID + cx);
        const float dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
        dists[i] = dx * dx + dy * dy + dz * dz;
    }
    for (i = 0; i < count; ++i) {
        const uint32_t cell = cells[i];
        if (dists[i] > cellDist[cell]) {
            cellDist[cell] = dists[i];
            cellBest[cell] = i;
        }
    }
    hullInput.clear();
    for (uint32_t best : cellBest)
        if (best != NONE) hullInput.push_back(vs[best]);
}

} // namespace engine::slicing
