#pragma once
// The persistent privacy-agreement window (template "UI/Wnd/PrivacyWnd"): agreeing records
// "PrivacyWnd" = 2 and loads the menu scene; refusing asks once more, then quits. Its panel and
// scroll view follow the screen's orientation, also when it changes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector.h"
#include "game/publishing/consent/SecondRefusal.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Canvas;
class RectTransform;
class Text;
} // namespace engine
namespace QZR::AdFrame {
class AdParamScriptObject;
}

namespace QZR {

class PrivacyWnd : public engine::Component {
    ENGINE_COMPONENT(PrivacyWnd)
public:
    static constexpr const char* TEMPLATE = "UI/Wnd/PrivacyWnd";
    // Preference key of the agreement: above 0 when agreed or not needed.
    static constexpr const char* STORAGE_KEY = "PrivacyWnd";

    engine::Ref<engine::GameObject> StartAllPanel;
    std::shared_ptr<AdFrame::AdParamScriptObject> startAllData;
    std::string YSCompany;
    bool usingTextArea = false;
    std::string YSCompanyTextArea;
    engine::Ref<engine::Text> ysText;
    engine::Ref<engine::Button> ysok;
    engine::Ref<engine::Button> ysno;
    engine::Ref<engine::Button> ysknow;
    engine::Vector2 portraitSize{800, 600};
    engine::Vector2 landscapeSize{1000, 500};
    engine::Ref<engine::RectTransform> scollViewRect;
    engine::Ref<engine::RectTransform> panelRect;
    engine::Ref<engine::Canvas> canvasScaler;
    // Label of the refusal hint (optional).
    engine::Ref<engine::Text> ysnotip;

    // The window: the first one in the loaded scenes, else a copy of the template, kept across
    // scene loads. Empty (after the info log "UI/Wnd/PrivacyWnd") when the template is missing.
    static engine::Ref<PrivacyWnd> Instance();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    // Lays the window out again when the screen changed; the phone's back key refuses (asked
    // once more) while the agree button is up, otherwise it closes the window as "ysknow" does.
    void Update() override;

    // Portrait or landscape sizes of the panel, the scaler and the scroll view.
    void AdjustPanelSize();
    // The window with its agree and refuse buttons.
    void ShowPrivacy();
    // The window with only its close button (the agreement is already recorded).
    void ShowPrivacyAgain();

private:
    SecondRefusal refusal;
    // The screen the layout was made for: a rotation or a resized window lays it out again.
    int laidOutWidth = -1;
    int laidOutHeight = -1;
};

} // namespace QZR
