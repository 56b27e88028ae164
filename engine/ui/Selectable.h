#pragma once
// Base of the widgets that take presses (buttons, toggles, sliders): whether it is pressable, the
// tint it gives its graphic when pressed or disabled, and how it answers a press: it shrinks to
// `pressScale` while held and springs back (overshooting a little) once let go, and it raises its
// `pressCue` (see UiCues) when the finger goes down on it.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

#include <string>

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
    float pressScale = 1.f; // drawn size while held, as a fraction (1: no press motion)
    std::string pressCue;   // raised when a press starts on it ("" for none)

    void Reflect(Fields& f) override;

    // Its own flag and every opacity group above it allow presses.
    bool IsInteractable() const;
    // The pointer went down on it and is still held over it.
    bool IsPressed() const { return pressed && pointerInside; }
    Graphic* TargetGraphic() const;
    // The tint for the current state.
    Color StateColor() const;
    // The drawn size factor of the press motion now (1 at rest); it scales the widget and what it
    // holds about the widget's centre, while presses still land on the unscaled rectangle.
    float PressFeedback() const { return feedback; }
    // Shows a press made by code: the widget dips to `pressScale` and springs back.
    void Punch();
    // Advances the press motion by `dt` seconds; false once it has come to rest at 1.
    bool AdvancePressMotion(float dt);

    // Pointer callbacks from the UI system (pixels, origin bottom-left).
    virtual void OnPointerDown(Vector2 position) {}
    virtual void OnDrag(Vector2 position) {}
    virtual void OnPointerClick() {}

    void OnDisable() override
    {
        pressed = pointerInside = false;
        feedback = 1.f;
        feedbackSpeed = 0.f;
    }

private:
    friend class UISystem;
    bool pressed = false;
    bool pointerInside = false;
    float feedback = 1.f;
    float feedbackSpeed = 0.f;
};

} // namespace engine

ENGINE_ENUM_NAMES(engine::SelectableTransition, {{"None", 0}, {"ColorTint", 1}})
