#pragma once
// A game mode's own world: while the stored game mode is `gameMode`, the scene takes this sky and
// light, its renderers swap materials as listed (scenery, ground, hills), and the objects in
// `shown` come up (the mode's name on the HUD); in every other mode it changes nothing.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/render/Material.h"

#include <vector>

class ModeLook : public engine::Component {
    ENGINE_COMPONENT(ModeLook)
public:
    struct Swap {
        engine::MaterialPtr from, to;
        void Reflect(engine::Fields& f)
        {
            f("from", from);
            f("to", to);
        }
    };
    int gameMode = 3;
    engine::Color backgroundColor{1.f, 1.f, 1.f, 1.f}; // the main camera's horizon (and fog)
    engine::Color skyTopColor{1.f, 1.f, 1.f, 1.f};
    engine::Color sunColor{1.f, 1.f, 1.f, 1.f};
    engine::Color ambientSkyColor{0.5f, 0.5f, 0.5f, 1.f};
    engine::Color ambientGroundColor{0.2f, 0.2f, 0.2f, 1.f};
    std::vector<Swap> swaps;
    std::vector<engine::Ref<engine::GameObject>> shown;

    // The look is in force (from the component's start on).
    bool applied() const { return isApplied; }

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    bool isApplied = false;
};
