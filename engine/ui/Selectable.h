#pragma once
// Base of the widgets that take presses (buttons, toggles, sliders): whether it is pressable, and
// the tint it gives its graphic when pressed or disabled.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class SelectableTransition { None, ColorTint };

class Selectable : public Component {
public:
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Ref<Graphic> targetGraphic; // none: the graphic on the same object
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void Reflect(Fields& f) override;

    // Its own flag and every opacity group above it allow presses.
    bool IsInteractable() const;
    // The pointer went down on it and is still held over it.
    bool IsPressed() const { return pressed && pointerInside; }
    Graphic* TargetGraphic() const;
    // The tint for the current state.
    Color StateColor() const;

    // Pointer callbacks from the UI system (pixels, origin bottom-left).
    virtual void OnPointerDown(Vector2 position) {}
    virtual void OnDrag(Vector2 position) {}
    virtual void OnPointerClick() {}

    void OnDisable() override { pressed = pointerInside = false; }

private:
    friend class UISystem;
    bool pressed = false;
    bool pointerInside = false;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::SelectableTransition, {{"None", 0}, {"ColorTint", 1}})
