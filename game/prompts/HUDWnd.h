#pragma once
// A prompt window: title, body, close/confirm/cancel buttons, a video icon, and a fade-out.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/prompts/HUDMessage.h"

namespace QZR {

class HUDWnd : public engine::Component {
    ENGINE_COMPONENT(HUDWnd)
public:
    float fadeSpeed = 5.f; // opacity drops by fadeSpeed x 0.01 per displayed frame
    engine::Ref<engine::CanvasGroup> thisGroup;
    engine::Ref<engine::Canvas> thisCanvas;
    bool isFading = false;
    engine::Ref<engine::Text> titleText, contentText, confirmText, cancelText;
    engine::Ref<engine::Button> closeBtn, confirmBtn, cancleBtn;
    engine::Ref<engine::Image> videoImg;
    std::function<void()> showAction, confirmAction, cancelAction, hideAction;
    ::Scale scale = ::Scale::Middle;
    bool closeEnable = true;

    // The window's opacity group, fetched from the window itself when not yet known.
    engine::CanvasGroup* ThisGroup();
    void ShowWnd(const HUDMessage& message);
    void CloseWnd();
    // Shown and not fading out.
    bool IsUp() const;
    // The back key on this window: taken as a press of its cancel button while it is up with its
    // buttons; false (not taken) when it is not up or is a notice without buttons.
    bool Back();

    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    void Cancel();
    engine::Routine OnHideAnimation();
    bool buttonsShown = false;
    engine::RoutineHandle hideRoutine;
};

} // namespace QZR

using QZR::HUDWnd;
