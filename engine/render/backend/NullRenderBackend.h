/*
 * Keeps no state, so the calls work in any order and with any arguments. The drawing calls return
 * at once, ReadPixels reports that there is no picture and leaves its output arguments untouched,
 * and Finish is the empty one inherited from RenderBackend.
 */
#pragma once
// Accepts every frame and draws nothing: headless runs and logic tests.
#include "engine/render/backend/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    const char* Name() const override { return "null"; }
    void BeginFrame(int, int) override {}
    void DrawShadowMap(const std::vector<InstanceData>&, const std::vector<MeshBatch>&, const Matrix4x4&) override {}
    void BeginView(const ViewSetup&, const SceneLighting&) override {}
    void DrawMeshes(const std::vector<InstanceData>&, const std::vector<MeshBatch>&) override {}
    void DrawEffects(const std::vector<EffectVertex>&, const std::vector<EffectBatch>&) override {}
    void ClearOnly(Color) override {}
    void Draw2D(const std::vector<Quad2D>&) override {}
    void EndFrame() override {}
    bool ReadPixels(int&, int&, std::vector<uint8_t>&) override { return false; }
};

} // namespace engine
