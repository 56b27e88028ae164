#pragma once
// The start panels of the framework root's "Canvas": the age-advisory page, the protocol
// (agreement) page and the HUAWEI login page, and the channel start chain that follows the
// agreement: advertising initialisation, game-centre initialisation, (HUAWEI) the account login,
// then the menu scene behind the advisory page.
//
// Nothing reaches the Android side before the player has agreed: without a recorded agreement
// the protocol page waits for the agree or refuse button; agreeing records "IsAgree" and only then
// starts the chain (StartADInit). A step that fails or gets no answer in time is logged and the
// menu still loads; only the HUAWEI login offers its retry page.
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

    void PlatformADinitCallBack(int code);
    void PlatformGameCenterinitCallBack(int code);
    void PlatformHWloginCallBack(int code);
    // Loads the menu scene behind the advisory page.
    void gameIn();

    // Where the start chain is.
    enum class Step { Waiting, ADInit, GameCenter, Login, LoginPage, Menu };
    Step step() const { return chainStep; }

private:
    bool loaded = false; // the parameter asset was found
    Step chainStep = Step::Waiting;
    engine::RoutineHandle watchdog;

    // Starts waiting for the answer of `s`.
    void Expect(Step s);
    engine::Routine Watch(Step s);
    // True for a success answer to the step the chain waits for. A late answer is logged and
    // ignored; a failure is logged and the chain goes on to the menu.
    bool Answers(Step s, int code);
    // The chain ends here: the menu after `delay`.
    void GoOnToMenu();
    void LoginHUAWEI();
    void InitOffcial();
    // The company and contact number in the protocol texts ("@Pararm1", "@Pararm2").
    void FillProtocolTexts();
};

} // namespace QZR
