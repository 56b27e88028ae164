#pragma once
// The consent panel of the framework root's "Canvas": the age-advisory page, the protocol
// (agreement) page with its agree, refuse and close buttons, the HUAWEI login page and the phone's
// back key on them. Once the player has agreed, the channel's start chain (StartChain, on the same
// object) runs the channel's services and then loads the menu behind the advisory page.
//
// Nothing reaches the Android side before the player has agreed: without a recorded agreement
// the protocol page waits for the agree or refuse button; agreeing records "IsAgree" and only then
// starts the chain (StartADInit).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/publishing/entry/Age.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class RectTransform;
class Text;
} // namespace engine

namespace QZR::AdFrame {
class AdParamScriptObject;
}

namespace QZR {

class StartChain;

class UIComponent : public engine::Component {
    ENGINE_COMPONENT(UIComponent)
public:
    // Preference key of the recorded agreement (1).
    static constexpr const char* IS_AGREE = "IsAgree";
    // Whether the player has agreed to the protocol; the framework sends nothing to the Android
    // side and makes no identifying request before this holds.
    static bool IsAgreed();
    // Put in for the contact number when the Android side reported none.
    static constexpr const char* NO_CONTACT = "见应用商店中的开发者信息";

    std::shared_ptr<AdFrame::AdParamScriptObject> startAllData;
    engine::Ref<engine::GameObject> mysdk;      // the framework object carried into the next scene
    engine::Ref<engine::GameObject> pag_Advise; // also the loading screen; children 0-2: channel variants
    engine::Ref<engine::GameObject> pag_Protocol;
    engine::Ref<engine::GameObject> pag_hwlogin; // with the buttons "BtnExit" and "BtnEnter"
    engine::Ref<engine::Button> btn_close;
    engine::Ref<engine::Button> btn_ok;
    engine::Ref<engine::Button> btn_no;
    engine::Ref<engine::GameObject> pag_btn;
    engine::Ref<engine::RectTransform> rt_mask;
    engine::Ref<engine::RectTransform> rt_content; // holds the channels' protocol pages
    engine::Ref<engine::Text> text_protocol;       // "@Pararm1": company, "@Pararm2": contact number
    std::string comp;                              // copyright line
    std::string versionNum;                        // registration line
    engine::Ref<engine::GameObject> adviseComp;    // label of comp; its first child the label of versionNum
    engine::Ref<engine::GameObject> adviseNUM;
    Age ageIndex = Age::Age_12;
    engine::Ref<engine::GameObject> age; // one child per rating, in the order of Age
    float delay = 3.f;                   // seconds before the menu scene loads
    // Real seconds a step of the start chain waits for the Android side's answer.
    float answerTimeout = 10.f;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    // The phone's back key takes the open page's way out: on the protocol page before the
    // agreement it refuses (the game ends, as the refuse button does), on the page opened again
    // after the agreement it closes the page, on the HUAWEI login page it quits as "BtnExit" does.
    void Update() override;

    // Called once by GameEntry at its first activation.
    void OnShow();

    void OnClickBtnOK();
    void OnClickBtnNO();
    void OnClickBtnClose();

    // The one call through which the agreement starts the channel's advertising initialisation
    // (and with it the rest of the start chain).
    void StartADInit();

    // The Android side's answers, handed to the start chain.
    void PlatformADinitCallBack(int code);
    void PlatformGameCenterinitCallBack(int code);
    void PlatformHWloginCallBack(int code);
    // Loads the menu scene behind the advisory page.
    void gameIn();

    // The start chain on this object, made on first use with `delay` and `answerTimeout`.
    StartChain& Chain();

private:
    engine::Ref<StartChain> chain;

    void InitOffcial();
    // The company and contact number in the protocol texts ("@Pararm1", "@Pararm2").
    void FillProtocolTexts();
};

} // namespace QZR
