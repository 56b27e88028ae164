#pragma once
// Draws every frame after LateUpdate: for each enabled camera (in increasing depth) the mesh
// renderers it sees, batched by mesh, sub-mesh and material into instanced draws, then glowing
// lines and particle bursts; last the 2D draw list (the user interface), which it then clears.
#include "engine/core/System.h"
#include "engine/render/backend/RenderBackend.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class MeshRenderer;

class RenderSystem : public System {
public:
    explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
    ~RenderSystem() override;

    void Render() override;
    // After every other Render (the UI fills the draw list in its own Render).
    int Priority() const override { return -100; }

    RenderBackend& Backend() { return *backend; }
    // Counts of the last frame drawn.
    const RenderStats& LastStats() const { return stats; }
    // The last frame's pixels, top row first; false without a real back-end.
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) { return backend->ReadPixels(width, height, rgba); }

    // While off, frames are not drawn (the user interface's draw list is still emptied): for a run
    // that needs the pictures of a few of its frames only. On from the start.
    void SetDrawing(bool on) { drawing = on; }

    // The system drawing now (the last one made), or null.
    static RenderSystem* Current();

private:
    bool drawing = true;
    void DrawCamera(const Camera& cam);
    // Batches of the renderers inside the clip volume of `viewProj` into `out`, their instances
    // appended to `instances`. Casters: opaque surfaces only, and nothing counted as culled.
    void CollectMeshes(int cullingMask, const Matrix4x4& viewProj, Vector3 eye, bool casters, std::vector<MeshBatch>& out);
    void CollectEffects(const Camera& cam);
    // The light's view-projection covering what the camera sees up to `distance`.
    static Matrix4x4 ShadowViewProjection(const Camera& cam, Vector3 lightDir, float distance);

    struct BatchKey {
        const Mesh* mesh;
        int subMesh;
        const Material* material;
        bool operator==(const BatchKey&) const = default;
    };
    struct KeyHash {
        size_t operator()(const BatchKey& k) const
        {
            size_t h = std::hash<const void*>()(k.mesh);
            h ^= std::hash<const void*>()(k.material) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
            return h ^ size_t(k.subMesh) * 0x100000001b3ull;
        }
    };
    struct Entry {
        uint32_t batch;
        const MeshRenderer* renderer;
    };

    std::unique_ptr<RenderBackend> backend;
    RenderStats stats;
    // Frame data, kept between frames to reuse the memory.
    std::vector<MeshBatch> batches;
    std::vector<MeshBatch> shadowBatches;
    std::vector<MeshBatch> scratchBatches;
    std::vector<float> batchDepth; // transparent batches: distance from the camera, else -1
    std::unordered_map<BatchKey, uint32_t, KeyHash> batchIndex;
    std::vector<Entry> entries;
    std::vector<InstanceData> instances;
    std::vector<EffectVertex> effectVertices;
    std::vector<EffectBatch> effectBatches;
    struct TrailPoint {
        Vector3 position;
        float time;
    };
    std::vector<TrailPoint> trailScratch;
};

} // namespace engine
