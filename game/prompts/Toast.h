#pragma once
// A short message on a strip that rises, fades out and destroys itself. Every toast is a new copy
// of the template "Utilities/Toast", so several can be on screen at once.
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/prompts/ToastObj.h"

class Toast : public engine::Component {
    ENGINE_COMPONENT(Toast)
public:
    engine::Ref<engine::Image> toastBg;  // the strip
    engine::Ref<engine::Text> toastText; // the label on it

    // Creates a toast and shows the request; null when the template is missing or has no Toast.
    static Toast* MakeToast(const ToastObj& toastObj);
    static Toast* showToast(const std::string& text, ToastLength length);
    static Toast* debugToast(const std::string& text) { return showToast(text, ToastLength::LENGTH_LONG); }

    void Show(const ToastObj& toastObj);

    void Reflect(engine::Fields& f) override;

private:
    engine::Routine FadeOutAndDestroy(float duration, engine::Ref<engine::RectTransform> bgNode);
};
