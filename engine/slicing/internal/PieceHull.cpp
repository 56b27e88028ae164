#include "engine/slicing/internal/PieceHull.h"

#include "engine/slicing/MeshSlicer.h"
#include "engine/slicing/internal/Lanes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
    // Cells about as deep as they are wide: a flat piece gets fewer along its thin side, where more
    // would only hold the same faces again.
    const float cell = std::max({ext.x, ext.y, ext.z}) / float(HULL_GRID);
    const float e[3] = {ext.x, ext.y, ext.z};
    int dims[3];
    float inv[3];
    for (int a = 0; a < 3; ++a) {
        dims[a] = std::clamp(int(std::ceil(e[a] / cell - 0.25f)), 1, HULL_GRID);
        inv[a] = e[a] > 0 ? float(dims[a]) / e[a] : 0.f;
    }
    const int nx = dims[0], nxy = dims[0] * dims[1];
    cellKey.assign(4 * CELLS, 0);
    vertexCell.resize(count);
    vertexDist.resize(count);
    uint32_t* cells = vertexCell.data();
    float* dists = vertexDist.data();
    const float top[3] = {float(dims[0] - 1), float(dims[1] - 1), float(dims[2] - 1)};
    uint32_t i = 0;
    const F4 mnx = Splat(mn.x), mny = Splat(mn.y), mnz = Splat(mn.z);
    const F4 ix = Splat(inv[0]), iy = Splat(inv[1]), iz = Splat(inv[2]);
    const F4 cx4 = Splat(c.x), cy4 = Splat(c.y), cz4 = Splat(c.z);
    const F4 topx = Splat(top[0]), topy = Splat(top[1]), topz = Splat(top[2]);
    const I4 nx4 = I4{nx, nx, nx, nx}, nxy4 = I4{nxy, nxy, nxy, nxy};
    for (; i + 4 <= count; i += 4) {
        F4 x, y, z;
        LoadXyz4(vs + i, x, y, z);
        F4 fx = (x - mnx) * ix, fy = (y - mny) * iy, fz = (z - mnz) * iz;
        fx = fx < topx ? fx : topx;
        fy = fy < topy ? fy : topy;
        fz = fz < topz ? fz : topz;
        const I4 cell = __builtin_convertvector(fz, I4) * nxy4 + __builtin_convertvector(fy, I4) * nx4 + __builtin_convertvector(fx, I4);
        const F4 dx = x - cx4, dy = y - cy4, dz = z - cz4;
        const F4 dist = dx * dx + dy * dy + dz * dz;
        std::memcpy(cells + i, &cell, sizeof cell);
        std::memcpy(dists + i, &dist, sizeof dist);
    }
    for (; i < count; ++i) {
        const Vector3 p = vs[i];
        const int cx = int(std::min((p.x - mn.x) * inv[0], top[0]));
        const int cy = int(std::min((p.y - mn.y) * inv[1], top[1]));
        const int cz = int(std::min((p.z - mn.z) * inv[2], top[2]));
        cells[i] = uint32_t(cz * nxy + cy * nx + cx);
        const float dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
        dists[i] = dx * dx + dy * dy + dz * dz;
    }
    // The farthest per cell without a branch: a distance (never negative, so its bits order as
    // it does) above the inverted index (the first of equal ones wins), kept by the larger key.
    // Neighbouring vertices mostly share a cell, so each of four interleaved tables takes every
    // fourth vertex (the updates then do not wait on each other) and the tables are merged after.
    uint64_t* best = cellKey.data();
    for (i = 0; i < count; ++i) {
        uint32_t bits;
        std::memcpy(&bits, &dists[i], sizeof bits);
        const uint64_t key = uint64_t(bits) << 32 | ~i;
        uint64_t& slot = best[(i & 3) * CELLS + cells[i]];
        slot = key > slot ? key : slot;
    }
    hullInput.clear();
    for (int cell = 0; cell < CELLS; ++cell) {
        const uint64_t key = std::max({best[cell], best[CELLS + cell], best[2 * CELLS + cell], best[3 * CELLS + cell]});
        if (key != 0) hullInput.push_back(vs[~uint32_t(key)]);
    }
}

} // namespace engine::slicing
