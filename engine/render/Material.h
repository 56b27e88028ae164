#pragma once
// How a surface looks: a colour, an optional texture, lit or unlit shading and a blend mode.
// Authored as a data asset (assets/Materials/*.json with "type": "Material").
#include "engine/content/DataAsset.h"
#include "engine/math/Vector.h"
#include "engine/render/Texture.h"

#include <memory>

namespace engine {

enum class RenderMode { Opaque, Transparent, Additive };

class Material : public DataAsset {
    ENGINE_DATA_ASSET(Material)
public:
    Color color = Color::white();
    TexturePtr texture;            // multiplied with the colour; none: the colour alone
    bool lit = true;               // shaded by the scene's light and ambient term
    RenderMode renderMode = RenderMode::Opaque;
    bool doubleSided = false;      // draw back faces too (thin cards, cut pieces seen from inside)
    float smoothness = 0.3f;       // 0 matte .. 1 glossy highlight
    Color emission = Color::black(); // added after lighting
    // Used by glowing lines that take their look from the material.
    float lineWidth = 0.1f;
    float glowFactor = 0.5f;

    void Reflect(Fields& f) override;

    // A neutral lit grey for renderers without a material.
    static const std::shared_ptr<Material>& Default();
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace engine
