#pragma once
// OpenGL ES 3.0 drawing into the current context (made by SdlGlWindow): instanced meshes,
// additive and blended effects, and the 2D overlay. GPU copies of meshes and textures follow
// their CPU versions and are dropped a while after the CPU object is gone.
#include "engine/render/backend/RenderBackend.h"

#include <memory>
#include <string>

namespace engine {

class GlesRenderBackend : public RenderBackend {
public:
    // Null with `error` set when the context lacks what the renderer needs. Linked programs are
    // kept in `programFolder` for the next start (see ProgramCache; empty: compiled every time).
    static std::unique_ptr<GlesRenderBackend> Create(std::string& error, std::string programFolder = {});
    ~GlesRenderBackend() override;

    const char* Name() const override { return "gles3"; }
    void BeginFrame(int width, int height) override;
    void DrawShadowMap(const std::vector<InstanceData>& instances, const std::vector<MeshBatch>& casters,
                       const Matrix4x4& lightViewProjection) override;
    void BeginView(const ViewSetup& view, const SceneLighting& light) override;
    void DrawMeshes(const std::vector<InstanceData>& instances, const std::vector<MeshBatch>& batches) override;
    void DrawEffects(const std::vector<EffectVertex>& vertices, const std::vector<EffectBatch>& batches) override;
    void ClearOnly(Color color) override;
    void Draw2D(const std::vector<Quad2D>& quads) override;
    void EndFrame() override;
    void Finish() override;
    bool ReadPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;

    // GPU meshes and textures currently held (tests of the cache).
    size_t CachedMeshCount() const;
    size_t CachedTextureCount() const;

    struct Impl;

private:
    explicit GlesRenderBackend(std::string programFolder);
    std::unique_ptr<Impl> impl;
};

} // namespace engine
