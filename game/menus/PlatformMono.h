#pragma once
// Switches a user interface to its Android layout and sets the reference resolution of its scaling
// to the screen's orientation: 720 x 1280 when the screen is taller than wide, else 1280 x 720.
// The resolution is chosen again whenever the orientation changes (a rotation, a resized window).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Canvas;
}

class PlatformMono : public engine::Component {
    ENGINE_COMPONENT(PlatformMono)
public:
    engine::Ref<engine::GameObject> WebGLGO;   // root of the web layout
    engine::Ref<engine::GameObject> AndroidGO; // root of the Android layout
    engine::Ref<engine::Canvas> AndroidScaler;
    engine::Ref<engine::Canvas> WebScaler;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

    // Hides the web layout, shows the Android layout.
    void PlatformSet();
    // Sets both scalers' reference resolution from the screen's orientation.
    void AdjustPanelSize();

private:
    bool portrait = false; // the orientation of the last layout
};
