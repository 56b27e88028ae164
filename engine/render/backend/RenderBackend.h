#pragma once
// What the renderer hands a graphics back-end each frame: views, batches of instanced meshes,
// effect triangles (glow lines, particles) and the 2D quads. The GLES3 back-end draws them; the
// null back-end (headless runs) only accepts them.
#include "engine/math/Matrix4x4.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"
#include "engine/geometry/Mesh.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RenderStats {
    int drawCalls = 0;        // everything below, shadow casters included
    int shadowDrawCalls = 0;
    int meshBatches = 0;
    int meshInstances = 0;
    int culled = 0;
    int effectVertices = 0;
    int quads2D = 0;
};

struct ViewSetup {
    Matrix4x4 view;            // world to the camera's left-handed view space
    Matrix4x4 projection;      // view space to clip space
    Vector3 cameraPosition;
    Color clearColor;
    bool clearColorBuffer = true;
    bool clearDepth = true;
    // Linear fog towards fogColor between these distances from the camera; off when end <= start.
    float fogStart = 0, fogEnd = 0;
    Color fogColor;
    // A sky behind everything: from skyHorizon at eye level to skyTop straight up (after the clear).
    bool sky = false;
    Color skyTop, skyHorizon;
};

struct SceneLighting {
    Vector3 direction{0.3f, -1.f, 0.5f}; // the way the light travels, unit length
    Color color = Color::black();         // intensity included; black: no light
    Color ambientSky{1, 1, 1, 1};
    Color ambientGround{1, 1, 1, 1};
    // Shadows from the shadow map drawn by DrawShadowMap this view; 0: none.
    float shadowStrength = 0;
    Matrix4x4 shadowViewProjection; // world to the light's clip space
};

// Per instance: the world matrix (column-major), the 3x3 normal matrix and an overlay colour
// mixed over the shaded one by its alpha.
struct InstanceData {
    float model[16];
    float normal[9];
    float tint[4];
};

struct MeshBatch {
    MeshPtr mesh;
    int subMesh;
    const Material* material;
    uint32_t firstInstance;
    uint32_t instanceCount;
};

// Effects: camera-facing strips and sprites shaded by distance from their centre line.
struct EffectVertex {
    Vector3 position;
    Vector2 uv;      // strip: along (in half widths), across -1..1; sprite: -1..1 both
    Color color;
    Vector4 params;  // x: strip length in half widths (<0: a round sprite), y: core (<0: a soft disc solid out to -y), z: glow, w: white in the core
};

struct EffectBatch {
    uint32_t firstVertex;
    uint32_t vertexCount;      // triangles
    bool additive;
};

// Overlay quads are drawn in order, several textures per draw: a draw holds up to this many
// different textures, and a quad whose texture would be one too many starts the next draw.
constexpr int OVERLAY_TEXTURE_SLOTS = 8;

// Splits the overlay into its draws: calls `draw(first, count, textures, textureCount)` for each
// run, with each quad's slot in `slots`. Untextured quads use a null texture like any other.
template <class F>
void ForEachOverlayDraw(const std::vector<Quad2D>& quads, std::vector<uint8_t>& slots, F&& draw)
{
    slots.resize(quads.size());
    const Texture* textures[OVERLAY_TEXTURE_SLOTS];
    int used = 0;
    size_t first = 0;
    for (size_t i = 0; i < quads.size(); ++i) {
        const Texture* t = quads[i].texture.get();
        int slot = 0;
        while (slot < used && textures[slot] != t) ++slot;
        if (slot == used) {
            if (used == OVERLAY_TEXTURE_SLOTS) {
                draw(first, i - first, textures, used);
                first = i;
                used = 0;
                slot = 0;
            }
            textures[used++] = t;
        }
        slots[i] = uint8_t(slot);
    }
    if (first < quads.size()) draw(first, quads.size() - first, textures, used);
}

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* Name() const = 0;
    // A surface of this many pixels is about to be drawn.
    virtual void BeginFrame(int width, int height) = 0;
    // Depth of the opaque casters as the light sees them, before the view that uses it.
    virtual void DrawShadowMap(const std::vector<InstanceData>& instances, const std::vector<MeshBatch>& casters,
                               const Matrix4x4& lightViewProjection) = 0;
    virtual void BeginView(const ViewSetup& view, const SceneLighting& light) = 0;
    // Opaque batches first, then the transparent ones in the order given.
    virtual void DrawMeshes(const std::vector<InstanceData>& instances, const std::vector<MeshBatch>& batches) = 0;
    virtual void DrawEffects(const std::vector<EffectVertex>& vertices, const std::vector<EffectBatch>& batches) = 0;
    // Clears the background when no camera drew this frame.
    virtual void ClearOnly(Color color) = 0;
    // Screen-space quads over everything, alpha blended in order.
    virtual void Draw2D(const std::vector<Quad2D>& quads) = 0;
    virtual void EndFrame() = 0;
    // Waits until the drawing handed over so far is done (benchmarks keep frames apart with it).
    virtual void Finish() {}
    // The frame's pixels, RGBA, top row first; false when there are none (null back-end).
    virtual bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) = 0;
};

} // namespace engine
