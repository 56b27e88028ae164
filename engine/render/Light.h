#pragma once
// A directional light: its object's forward axis is the direction the light travels. The first
// enabled light also sets the scene's ambient term, blended from the ground colour (surfaces
// facing down) to the sky colour (surfaces facing up).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace engine {

enum class LightType { Directional };

class Light : public Component {
    ENGINE_COMPONENT(Light)
public:
    LightType lightType = LightType::Directional; // "type" names the component in content
    Color color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;
    Color ambientSkyColor{0.42f, 0.46f, 0.55f, 1.f};
    Color ambientGroundColor{0.22f, 0.2f, 0.2f, 1.f};
    bool shadows = false;          // opaque objects cast shadows
    float shadowStrength = 0.55f;  // 0: no darkening .. 1: only ambient light in the shadow
    float shadowDistance = 30.f;   // shadows are drawn up to this far from the camera

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    static const std::vector<Light*>& All();
};

} // namespace engine
