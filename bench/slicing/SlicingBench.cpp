// Cutting a mesh in two, caps and convex hulls included, on lumpy spheres of about 1k, 10k and 100k
// triangles, and the same cuts through CGAL's polygon-mesh clipping (both sides, volume closed).
//
// Every time here is the benchmark thread's processor time: the machine is shared, and time another
// process spends on our core is not the cut's.
//
// Counters: tris_per_s (source triangles cut per second), us_per_cut (microseconds per cut, caps
// and hulls included), allocs_per_cut (steady state, output meshes reused), watertight (share of
// closed pieces), and on the CGAL runs ratio_vs_cgal (CGAL's time per cut over ours, same planes)
// and cgal_closed.
//
// BM_CutRealEnemy cuts the largest part (by triangles) of every enemy kind of the game's content,
// as built from its template's primitives, and reports us_per_cut (source_watertight says whether
// the part itself is closed: primitives with collapsed poles are not, and their pieces cannot be).
//
// Cliffs: BM_HoledBlock cuts a block riddled with holes (every section a slice of cheese) and
// reports holed_ratio, its cost per triangle over the 10k sphere's; BM_FarFromOrigin cuts the
// sphere scaled x50 and moved to -1000 and reports offset_ratio, its cost per cut over the same
// mesh and planes at the origin. Both also report watertight.
#include "engine/geometry/MeshMeasures.h"
#include "engine/render/CompoundMesh.h"
#include "engine/slicing/MeshSlicer.h"

#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/clip.h>
#include <CGAL/Surface_mesh.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <random>
#include <ctime>

// Every allocation of the process is counted (AllocationCounter.cpp), to show that a warm slicer
// allocates nothing.
extern std::atomic<size_t> allocations;

namespace {

using engine::Mesh;
using engine::Plane;
using engine::Vector3;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using SurfaceMesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// A sphere with bumps, so sections are concave; 2 * segments * (rings - 1) triangles.
Mesh LumpySphere(int triangles)
{
    const int rings = std::max(4, int(std::sqrt(triangles / 4.0)) + 1);
    const int segments = std::max(4, triangles / (2 * (rings - 1)));
    Mesh m;
    m.subMeshes.emplace_back();
    auto point = [](float phi, float th) {
        float r = 1.f + 0.15f * std::sin(5 * th) * std::sin(4 * phi);
        return Vector3{r * std::sin(phi) * std::cos(th), r * std::cos(phi), r * std::sin(phi) * std::sin(th)};
    };
    m.vertices.push_back({0, 1, 0});
    for (int r = 1; r < rings; ++r)
        for (int s = 0; s < segments; ++s)
            m.vertices.push_back(point(engine::kPi * r / rings, 2 * engine::kPi * s / segments));
    m.vertices.push_back({0, -1, 0});
    const uint32_t south = uint32_t(m.vertices.size() - 1);
    auto at = [&](int r, int s) { return uint32_t(1 + (r - 1) * segments + s % segments); };
    auto& idx = m.subMeshes[0];
    for (int s = 0; s < segments; ++s) {
        idx.insert(idx.end(), {0, at(1, s + 1), at(1, s)});
        for (int r = 1; r + 1 < rings; ++r)
            idx.insert(idx.end(), {at(r, s), at(r, s + 1), at(r + 1, s + 1), at(r, s), at(r + 1, s + 1), at(r + 1, s)});
        idx.insert(idx.end(), {south, at(rings - 1, s), at(rings - 1, s + 1)});
    }
    m.RecalculateNormals();
    m.RecalculateBounds();
    for (size_t i = 0; i < m.vertices.size(); ++i) m.uv.push_back({float(i % 97) / 97.f, float(i % 89) / 89.f});
    return m;
}

struct Setup {
    Mesh mesh;
    SurfaceMesh surface;
    std::vector<Plane> planes;
};

// Meshes and planes are made once per size and shared by both sides of the comparison.
const Setup& SetupFor(int triangles)
{
    static std::map<int, Setup> cache;
    auto it = cache.find(triangles);
    if (it != cache.end()) return it->second;
    Setup s;
    s.mesh = LumpySphere(triangles);
    std::vector<SurfaceMesh::Vertex_index> vs;
    for (const Vector3& v : s.mesh.vertices) vs.push_back(s.surface.add_vertex(Kernel::Point_3(v.x, v.y, v.z)));
    const auto& idx = s.mesh.subMeshes[0];
    for (size_t t = 0; t < idx.size(); t += 3) s.surface.add_face(vs[idx[t]], vs[idx[t + 1]], vs[idx[t + 2]]);
    std::mt19937 rng(42);
    std::uniform_real_distribution<float> off(-0.3f, 0.3f);
    std::normal_distribution<float> g;
    for (int i = 0; i < 16; ++i) s.planes.push_back(Plane(Vector3{g(rng), g(rng), g(rng)}, Vector3{off(rng), off(rng), off(rng)}));
    return cache.emplace(triangles, std::move(s)).first->second;
}

// A block of cells x cells square columns, every other column in both directions a hole through it,
// walls split into `layers` rows: about 6 * cells^2 + 8 * layers * cells^2 / 4 triangles. Lattice
// vertices are shared, so the block is closed.
Mesh HoledBlock(int cells, int layers)
{
    Mesh m;
    m.subMeshes.emplace_back();
    auto& idx = m.subMeshes[0];
    const int n = cells + 1;
    const float size = 2.f / float(cells);
    auto vertex = [&](int i, int layer, int k) {
        return uint32_t((layer * n + k) * n + i);
    };
    for (int layer = 0; layer <= layers; ++layer)
        for (int k = 0; k < n; ++k)
            for (int i = 0; i < n; ++i)
                m.vertices.push_back({-1.f + size * float(i), -0.5f + float(layer) / float(layers), -1.f + size * float(k)});
    auto hole = [&](int i, int k) { return i >= 0 && k >= 0 && i < cells && k < cells && i % 2 == 1 && k % 2 == 1; };
    auto solid = [&](int i, int k) { return i >= 0 && k >= 0 && i < cells && k < cells && !hole(i, k); };
    auto quad = [&](uint32_t a, uint32_t b, uint32_t c, uint32_t d) { idx.insert(idx.end(), {a, b, c, a, c, d}); };
    for (int k = 0; k < cells; ++k)
        for (int i = 0; i < cells; ++i) {
            if (!solid(i, k)) continue;
            // Top faces up (+y), bottom faces down; wound counter-clockwise seen from outside.
            quad(vertex(i, layers, k), vertex(i, layers, k + 1), vertex(i + 1, layers, k + 1), vertex(i + 1, layers, k));
            quad(vertex(i, 0, k), vertex(i + 1, 0, k), vertex(i + 1, 0, k + 1), vertex(i, 0, k + 1));
            // A wall on each side that faces a hole or the outside.
            for (int layer = 0; layer < layers; ++layer) {
                const int lo = layer, hi = layer + 1;
                if (!solid(i - 1, k)) quad(vertex(i, lo, k), vertex(i, lo, k + 1), vertex(i, hi, k + 1), vertex(i, hi, k));
                if (!solid(i + 1, k)) quad(vertex(i + 1, lo, k), vertex(i + 1, hi, k), vertex(i + 1, hi, k + 1), vertex(i + 1, lo, k + 1));
                if (!solid(i, k - 1)) quad(vertex(i, lo, k), vertex(i, hi, k), vertex(i + 1, hi, k), vertex(i + 1, lo, k));
                if (!solid(i, k + 1)) quad(vertex(i, lo, k + 1), vertex(i + 1, lo, k + 1), vertex(i + 1, hi, k + 1), vertex(i, hi, k + 1));
            }
        }
    // Lattice vertices that no face uses (none here) would not matter to the slicer.
    m.RecalculateNormals();
    return m;
}

// Planes through the block's middle height, tilted a little, so each section crosses every hole.
std::vector<Plane> HoledPlanes()
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> tilt(-0.15f, 0.15f), off(-0.2f, 0.2f);
    std::vector<Plane> planes;
    for (int i = 0; i < 16; ++i) planes.push_back(Plane(Vector3{tilt(rng), 1.f, tilt(rng)}, Vector3{0, off(rng), 0}));
    return planes;
}

// This thread's processor time in seconds: the machine is shared, and time another process spends
// on our core is not the cut's.
double ThreadSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double SecondsPerCut(const Mesh& mesh, const std::vector<Plane>& planes, engine::MeshSlicer& slicer, engine::SlicedHull& out,
                     int cuts)
{
    const double t0 = ThreadSeconds();
    for (int i = 0; i < cuts; ++i) slicer.SliceInto(mesh, planes[size_t(i) % planes.size()], -1, out);
    return (ThreadSeconds() - t0) / cuts;
}

double WatertightShare(const Mesh& mesh, const std::vector<Plane>& planes, engine::MeshSlicer& slicer, engine::SlicedHull& out)
{
    double closed = 0;
    for (const Plane& p : planes) {
        if (!slicer.SliceInto(mesh, p, -1, out)) continue;
        closed += (engine::IsWatertight(*out.upperMesh) + engine::IsWatertight(*out.lowerMesh)) / 2.0;
    }
    return closed / double(planes.size());
}

// Seconds per source triangle on the 10k sphere, measured in the same run as the case it is compared with.
double SphereSecondsPerTriangle(engine::MeshSlicer& slicer, engine::SlicedHull& out);

double OursSecondsPerCut(const Setup& s, engine::MeshSlicer& slicer, engine::SlicedHull& out, int cuts)
{
    const double t0 = ThreadSeconds();
    for (int i = 0; i < cuts; ++i) slicer.SliceInto(s.mesh, s.planes[size_t(i) % s.planes.size()], -1, out);
    return (ThreadSeconds() - t0) / cuts;
}

void BM_Slice(benchmark::State& state)
{
    const Setup& s = SetupFor(int(state.range(0)));
    engine::MeshSlicer slicer;
    engine::SlicedHull out;
    double watertight = 0;
    for (const Plane& p : s.planes) {
        slicer.SliceInto(s.mesh, p, -1, out); // warm the buffers
        watertight += (engine::IsWatertight(*out.upperMesh) + engine::IsWatertight(*out.lowerMesh)) / 2.0;
    }
    size_t i = 0;
    const size_t before = allocations.load();
    const double t0 = ThreadSeconds();
    for (auto _ : state) {
        bool cut = slicer.SliceInto(s.mesh, s.planes[i++ % s.planes.size()], -1, out);
        benchmark::DoNotOptimize(cut);
    }
    const double seconds = ThreadSeconds() - t0;
    const size_t allocs = allocations.load() - before;
    const double tris = double(s.mesh.TriangleCount());
    state.counters["tris"] = tris;
    state.counters["us_per_cut"] = seconds / double(state.iterations()) * 1e6;
    state.counters["tris_per_s"] = benchmark::Counter(tris * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs_per_cut"] = double(allocs) / double(state.iterations());
    state.counters["watertight"] = watertight / double(s.planes.size());
}

void BM_CgalClip(benchmark::State& state)
{
    const Setup& s = SetupFor(int(state.range(0)));
    size_t i = 0;
    double closed = 0, cgalSeconds = 0;
    for (auto _ : state) {
        const Plane& p = s.planes[i++ % s.planes.size()];
        const Kernel::Point_3 at(-p.normal.x * p.distance, -p.normal.y * p.distance, -p.normal.z * p.distance);
        const Kernel::Vector_3 n(p.normal.x, p.normal.y, p.normal.z);
        SurfaceMesh upper = s.surface, lower = s.surface; // copies, not timed
        const double t0 = ThreadSeconds();
        PMP::clip(upper, Kernel::Plane_3(at, -n), CGAL::parameters::clip_volume(true));
        PMP::clip(lower, Kernel::Plane_3(at, n), CGAL::parameters::clip_volume(true));
        double seconds = ThreadSeconds() - t0;
        state.SetIterationTime(seconds);
        cgalSeconds += seconds;
        closed += (CGAL::is_closed(upper) + CGAL::is_closed(lower)) / 2.0;
    }
    // Our slicer on the same planes, in the same run.
    engine::MeshSlicer slicer;
    engine::SlicedHull out;
    OursSecondsPerCut(s, slicer, out, int(s.planes.size()));
    const int cuts = std::max<int>(int(s.planes.size()), int(std::min<int64_t>(state.iterations() * 20, 2000)));
    const double ours = OursSecondsPerCut(s, slicer, out, cuts);
    state.counters["tris"] = double(s.mesh.TriangleCount());
    state.counters["ratio_vs_cgal"] = (cgalSeconds / double(state.iterations())) / ours;
    state.counters["cgal_closed"] = closed / double(state.iterations());
    state.counters["ours_us_per_cut"] = ours * 1e6;
}

double SphereSecondsPerTriangle(engine::MeshSlicer& slicer, engine::SlicedHull& out)
{
    const Setup& s = SetupFor(10000);
    SecondsPerCut(s.mesh, s.planes, slicer, out, int(s.planes.size()));
    return SecondsPerCut(s.mesh, s.planes, slicer, out, 400) / double(s.mesh.TriangleCount());
}

void BM_HoledBlock(benchmark::State& state)
{
    static const Mesh block = HoledBlock(int(state.range(0)), 4);
    static const std::vector<Plane> planes = HoledPlanes();
    engine::MeshSlicer slicer;
    engine::SlicedHull out;
    const double watertight = WatertightShare(block, planes, slicer, out);
    size_t i = 0;
    double seconds = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        bool cut = slicer.SliceInto(block, planes[i++ % planes.size()], -1, out);
        seconds += ThreadSeconds() - t0;
        benchmark::DoNotOptimize(cut);
    }
    const double tris = double(block.TriangleCount());
    const double perTriangle = seconds / double(state.iterations()) / tris;
    state.counters["tris"] = tris;
    state.counters["ns_per_tri"] = perTriangle * 1e9;
    state.counters["holed_ratio"] = perTriangle / SphereSecondsPerTriangle(slicer, out);
    state.counters["watertight"] = watertight;
}

void BM_FarFromOrigin(benchmark::State& state)
{
    const Setup& s = SetupFor(10000);
    static const Mesh far = [&] {
        Mesh m = s.mesh;
        for (Vector3& v : m.vertices) v = v * 50.f + Vector3{-1000.f, -1000.f, -1000.f};
        return m;
    }();
    static const std::vector<Plane> planes = [&] {
        // The same planes, carried along with the mesh.
        std::vector<Plane> out;
        for (const Plane& p : s.planes) {
            const Vector3 on = p.normal * -p.distance;
            out.push_back(Plane(p.normal, on * 50.f + Vector3{-1000.f, -1000.f, -1000.f}));
        }
        return out;
    }();
    engine::MeshSlicer slicer;
    engine::SlicedHull out;
    const double watertight = WatertightShare(far, planes, slicer, out);
    size_t i = 0;
    double seconds = 0;
    for (auto _ : state) {
        const double t0 = ThreadSeconds();
        bool cut = slicer.SliceInto(far, planes[i++ % planes.size()], -1, out);
        seconds += ThreadSeconds() - t0;
        benchmark::DoNotOptimize(cut);
    }
    SecondsPerCut(s.mesh, s.planes, slicer, out, int(s.planes.size()));
    const double atOrigin = SecondsPerCut(s.mesh, s.planes, slicer, out, 400);
    state.counters["tris"] = double(far.TriangleCount());
    state.counters["offset_ratio"] = (seconds / double(state.iterations())) / atOrigin;
    state.counters["watertight"] = watertight;
}

// The game's enemy templates (assets/Enemies), each with the merged meshes of its CompoundMesh
// components, read from the same JSON the game loads.
struct EnemyPart {
    std::string kind;
    Mesh mesh;
};

engine::Vector3 ReadVector3(const nlohmann::json& j, engine::Vector3 fallback)
{
    if (!j.is_array() || j.size() != 3) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

engine::PrimitiveDesc ReadPrimitive(const nlohmann::json& j)
{
    static const std::map<std::string, engine::PrimitiveShape> shapes{
        {"Box", engine::PrimitiveShape::Box},           {"Sphere", engine::PrimitiveShape::Sphere},
        {"Capsule", engine::PrimitiveShape::Capsule},   {"Cylinder", engine::PrimitiveShape::Cylinder},
        {"Plane", engine::PrimitiveShape::Plane},       {"Blade", engine::PrimitiveShape::Blade}};
    engine::PrimitiveDesc d;
    auto shape = shapes.find(j.value("shape", std::string()));
    if (shape != shapes.end()) d.shape = shape->second;
    d.size = ReadVector3(j.value("size", nlohmann::json()), d.size);
    d.radius = j.value("radius", d.radius);
    d.height = j.value("height", d.height);
    d.segments = j.value("segments", d.segments);
    d.thickness = j.value("thickness", d.thickness);
    return d;
}

void CollectCompoundMeshes(const nlohmann::json& object, std::vector<Mesh>& out)
{
    for (const auto& c : object.value("components", nlohmann::json::array())) {
        if (c.value("type", std::string()) != "CompoundMesh") continue;
        std::vector<engine::CompoundPart> parts;
        for (const auto& p : c.value("parts", nlohmann::json::array())) {
            engine::CompoundPart part;
            part.primitive = ReadPrimitive(p.value("primitive", nlohmann::json::object()));
            part.position = ReadVector3(p.value("position", nlohmann::json()), {});
            part.rotation = ReadVector3(p.value("rotation", nlohmann::json()), {});
            part.scale = ReadVector3(p.value("scale", nlohmann::json()), {1, 1, 1});
            part.subMesh = p.value("subMesh", 0);
            parts.push_back(part);
        }
        if (engine::MeshPtr m = engine::CompoundMesh::Build(parts)) out.push_back(*m);
    }
    for (const auto& child : object.value("children", nlohmann::json::array())) CollectCompoundMeshes(child, out);
}

// Per enemy kind (a template with meshes of its own), its part of the most triangles.
const std::vector<EnemyPart>& EnemyParts()
{
    static const std::vector<EnemyPart> parts = [] {
        std::vector<EnemyPart> out;
        std::vector<std::filesystem::path> files;
        for (const auto& e : std::filesystem::directory_iterator(std::string(DARTSLICE_SOURCE_DIR) + "/assets/Enemies"))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::ifstream in(f);
            const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
            if (j.is_discarded()) continue;
            std::vector<Mesh> meshes;
            CollectCompoundMeshes(j, meshes);
            if (meshes.empty()) continue;
            auto largest = std::max_element(meshes.begin(), meshes.end(),
                                            [](const Mesh& a, const Mesh& b) { return a.TriangleCount() < b.TriangleCount(); });
            largest->RecalculateBounds();
            out.push_back({f.stem().string(), *largest});
        }
        return out;
    }();
    return parts;
}

// Planes through the part's middle, in random directions, each moved off the centre by up to a
// quarter of its size.
std::vector<Plane> PlanesThrough(const Mesh& m)
{
    std::mt19937 rng(11);
    std::normal_distribution<float> g;
    std::uniform_real_distribution<float> off(-0.25f, 0.25f);
    std::vector<Plane> planes;
    const Vector3 size = m.bounds.size();
    for (int i = 0; i < 16; ++i)
        planes.push_back(Plane(Vector3{g(rng), g(rng), g(rng)},
                               m.bounds.center + Vector3{off(rng) * size.x, off(rng) * size.y, off(rng) * size.z}));
    return planes;
}

void BM_CutRealEnemy(benchmark::State& state)
{
    const std::vector<EnemyPart>& parts = EnemyParts();
    if (size_t(state.range(0)) >= parts.size()) {
        state.SkipWithError("no such enemy kind");
        return;
    }
    const EnemyPart& part = parts[size_t(state.range(0))];
    state.SetLabel(part.kind);
    const std::vector<Plane> planes = PlanesThrough(part.mesh);
    engine::MeshSlicer slicer;
    engine::SlicedHull out;
    const double watertight = WatertightShare(part.mesh, planes, slicer, out);
    size_t i = 0;
    const double t0 = ThreadSeconds();
    for (auto _ : state) {
        bool cut = slicer.SliceInto(part.mesh, planes[i++ % planes.size()], -1, out);
        benchmark::DoNotOptimize(cut);
    }
    const double seconds = ThreadSeconds() - t0;
    state.counters["tris"] = double(part.mesh.TriangleCount());
    state.counters["us_per_cut"] = seconds / double(state.iterations()) * 1e6;
    state.counters["watertight"] = watertight;
    state.counters["source_watertight"] = engine::IsWatertight(part.mesh);
}

// One run per enemy kind found in the content.
void EnemyKinds(benchmark::internal::Benchmark* b)
{
    for (size_t k = 0; k < EnemyParts().size(); ++k) b->Arg(int64_t(k));
}

} // namespace

BENCHMARK(BM_CutRealEnemy)->Apply(EnemyKinds)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoledBlock)->Arg(40)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FarFromOrigin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Slice)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CgalClip)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond)->UseManualTime();
