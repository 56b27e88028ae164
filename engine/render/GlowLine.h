#pragma once
// A glowing line between two points: a camera-facing strip with a bright core and a soft halo,
// added onto the picture (or, not additive, laid over it in its own colour, which stays visible
// on a bright ground). Its look comes from the template material (colour, lineWidth, glowFactor,
// and additive when its render mode is Additive) unless overrideMaterial is set, or there is no
// material; then from its own fields.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

#include <vector>

namespace engine {

class GlowLine : public Component {
    ENGINE_COMPONENT(GlowLine)
public:
    MaterialPtr material;          // template material
    bool overrideMaterial = false; // use color, width and glowFactor below instead of the material's
    Color color{0.4f, 0.85f, 1.f, 1.f};
    float width = 0.1f;            // full width of the strip, halo included, in world units
    float glowFactor = 0.5f;       // 0: a hard line; towards 1 more halo and a thinner core
    bool additive = true;          // false: blended over the picture, the core keeping its colour
    Vector3 startPoint;
    Vector3 endPoint{0, 0, 1};
    bool useWorldSpace = true;     // false: the points are in the object's local space

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    void SetPositions(Vector3 start, Vector3 end)
    {
        startPoint = start;
        endPoint = end;
    }
    // The look in effect after the material rule above.
    Color EffectiveColor() const;
    float EffectiveWidth() const;
    float EffectiveGlow() const;
    bool EffectiveAdditive() const;
    Vector3 WorldStart() const;
    Vector3 WorldEnd() const;

    static const std::vector<GlowLine*>& All();
};

} // namespace engine
