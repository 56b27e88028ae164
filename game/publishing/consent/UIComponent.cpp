/*
 * Runs the start page: it asks for consent where none is stored, then starts the channel's
 * services one after the other and ends in the menu. The order is advertising, game centre and, on
 * HUAWEI, a login. chainStep holds the current position: Expect sets it and starts a watchdog, an
 * answer is accepted only for the step it belongs to, and GoOnToMenu closes the chain. A missing
 * component, a failure code or silence in the first two steps leads to the menu too, so a channel
 * service cannot hold the game up.
 */
#include "game/publishing/consent/UIComponent.h"

#include "engine/content/Fields.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/bridge/HUAWEISDKComponent.h"
#include "game/publishing/bridge/OPPOSDKComponent.h"
#include "game/publishing/bridge/OhayooSDKComponent.h"
#include "game/publishing/bridge/VIVOSDKComponent.h"
#include "game/publishing/bridge/XiaoMiSDKComponent.h"
#include "game/publishing/consent/PanelParts.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "game/publishing/entry/QuitGame.h"
#include "game/publishing/entry/SceneComponent.h"

namespace QZR {

namespace {

// Passes over an empty reference, so a scene may leave parts out.
void Show(const engine::Ref<engine::GameObject>& go, bool on)
{
    if (go) go->SetActive(on);
}
// The same for a component: its whole object is switched, not the component alone.
template <class T>
void Show(const engine::Ref<T>& c, bool on)
{
    if (c) c->gameObject()->SetActive(on);
}

// Runs `call` on the channel's component, or logs that the framework root lacks it.
template <class C, class F>
bool WithChannel(const engine::Ref<C>& channel, const char* child, F&& call)
{
    // The false result lets callers that wait for an answer go on to the menu at once instead of
    // sitting out the watchdog.
    if (!channel) {
        engine::Debug::LogError(std::string("UIComponent: no channel component \"") + child + "\" on the framework root");
        return false;
    }
    call(*channel.Get());
    return true;
}

// Names for the log; only the steps that wait for an answer have their own.
const char* StepName(UIComponent::Step s)
{
    switch (s) {
    case UIComponent::Step::ADInit: return "advertising initialisation";
    case UIComponent::Step::GameCenter: return "game-centre initialisation";
    case UIComponent::Step::Login: return "HUAWEI login";
    default: return "start chain";
    }
}

} // namespace

bool UIComponent::IsAgreed() { return engine::PlayerPrefs::GetInt(IS_AGREE, 0) > 0; }

void UIComponent::Reflect(engine::Fields& f)
{
    f("startAllData", startAllData);
    f("mysdk", mysdk);
    f("pag_Advise", pag_Advise);
    f("pag_Protocol", pag_Protocol);
    f("pag_hwlogin", pag_hwlogin);
    f("btn_close", btn_close);
    f("btn_ok", btn_ok);
    f("btn_no", btn_no);
    f("pag_btn", pag_btn);
    f("rt_mask", rt_mask);
    f("rt_content", rt_content);
    f("text_protocol", text_protocol);
    f("comp", comp);
    f("versionNum", versionNum);
    f("adviseComp", adviseComp);
    f("adviseNUM", adviseNUM);
    f("ageIndex", ageIndex);
    f("age", age);
    f("delay", delay);
    f("answerTimeout", answerTimeout);
}

void UIComponent::Awake()
{
    if (!startAllData) startAllData = AdFrame::AdParamScriptObject::LoadBuiltIn();
    // Without the asset the advisory lines stay empty, but the agreement is still asked for.
    if (!startAllData) return;
    const StartAllData& data = startAllData->GetAdParam().startAllData;
    versionNum = data.accession;
    comp = data.company;
    ageIndex = data.age;
}

void UIComponent::Update()
{
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // On the login page the key acts as "BtnExit". This is tested first, so it wins if the
    // protocol page is open as well.
    if (chainStep == Step::LoginPage && pag_hwlogin && pag_hwlogin->activeInHierarchy()) {
        OnClickBtnNO();
    } else if (pag_Protocol && pag_Protocol->activeInHierarchy()) {
        // While the first question is open the key refuses and quits; once consent is stored it
        // merely closes the page.
        if (chainStep == Step::Waiting && !IsAgreed()) OnClickBtnNO();
        else OnClickBtnClose();
    }
}

// Fills and wires the page, then either starts the chain or leaves it at Waiting until
// OnClickBtnOK.
void UIComponent::OnShow()
{
    // The advisory page: copyright and registration lines, and the age rating's image.
    if (comp.empty()) {
        // The registration line sits on this label's first child, so it disappears along with it.
        Show(adviseComp, false);
    } else if (adviseComp) {
        if (auto* label = adviseComp->GetComponent<engine::Text>()) label->text = comp;
        if (engine::Transform* first = adviseComp->transform()->GetChild(0)) {
            adviseNUM = first->gameObject();
            if (auto* label = adviseNUM->GetComponent<engine::Text>()) label->text = versionNum;
        }
    }
    // The images are matched by position, so their order must follow the values of Age. A value
    // with no matching child hides them all.
    if (age) {
        const auto& images = age->transform()->Children();
        for (size_t i = 0; i < images.size(); ++i) images[i]->gameObject()->SetActive(int(i) == int(ageIndex));
    }

    // A development installation goes straight to the menu: no agreement, no channel services.
    if (PlatformMessage::mServertype == PlatformMessage::SERVER_DEV) {
        Show(pag_Protocol, false);
        GoOnToMenu();
        return;
    }

    const int channel = PlatformMessage::mChannel;
    // Switches one of the advisory page's layouts by child index; a missing page or child is
    // skipped.
    auto variant = [this](int i, bool on) {
        if (engine::Transform* t = pag_Advise ? pag_Advise->transform()->GetChild(i) : nullptr) t->gameObject()->SetActive(on);
    };
    // Child 0 is the layout for the other channels: VIVO replaces it by child 1, HUAWEI by child
    // 2.
    if (channel == PlatformMessage::PLATFORM_VIVO) {
        variant(0, false);
        variant(1, true);
    } else if (channel == PlatformMessage::PLATFORM_HUAWEI) {
        variant(0, false);
        variant(2, true);
        if (auto* b = PanelParts::ButtonIn(pag_hwlogin.Get(), "BtnExit")) b->onClick.Add(this, &UIComponent::OnClickBtnNO);
        if (auto* b = PanelParts::ButtonIn(pag_hwlogin.Get(), "BtnEnter"))
            b->onClick.AddLambda<UIComponent>(this, [this] {
                // LoginHUAWEI moves the chain to Login, so a second press finds another step and
                // sends no second request.
                if (chainStep != Step::LoginPage) return;
                Show(pag_hwlogin, false);
                LoginHUAWEI();
            });
    }

    FillProtocolTexts();
    if (btn_close) btn_close->onClick.Add(this, &UIComponent::OnClickBtnClose);

    if (IsAgreed()) {
        // With consent stored the page is in its reading form: no answer buttons, but a close
        // button. OnClickBtnOK sets up the same state.
        Show(pag_Protocol, false);
        Show(pag_btn, false);
        Show(btn_close, true);
        if (rt_mask) rt_mask->SetOffsetMin({20, 10});
        StartADInit();
    } else {
        // Consent first: the chain waits for the player's answer.
        if (btn_ok) btn_ok->onClick.Add(this, &UIComponent::OnClickBtnOK);
        if (btn_no) btn_no->onClick.Add(this, &UIComponent::OnClickBtnNO);
        // No way to close the page without answering while consent is open.
        Show(btn_close, false);
        Show(pag_Protocol, true);
        Show(pag_btn, true);
    }
    InitOffcial();
}

// Replaces "@Pararm1" by the company and "@Pararm2" by the contact. The placeholders are used up
// by this, so a second call would find nothing to change.
void UIComponent::FillProtocolTexts()
{
    // Without an Android side the company comes from the parameter asset.
    std::string company = PlatformMessage::mCompany;
    if (company.empty() && startAllData) company = startAllData->GetAdParam().startAllData.YSCompany;
    std::string contact = PlatformMessage::mQQ.empty() ? std::string(NO_CONTACT) : PlatformMessage::mQQ;
    auto fill = [&](engine::Text* text) {
        if (!text) return;
        PanelParts::Replace(text->text, "@Pararm1", company);
        PanelParts::Replace(text->text, "@Pararm2", contact);
    };
    // Done first and left out of the loop below, which would meet this label again if it lies
    // directly under rt_content.
    fill(text_protocol.Get());
    // The channels' own pages carry the same placeholders.
    if (rt_content)
        for (engine::Transform* page : rt_content->transform()->Children())
            if (page->gameObject() != (text_protocol ? text_protocol->gameObject() : nullptr))
                fill(page->gameObject()->GetComponent<engine::Text>());
}

// Swaps the general protocol text for the channel's own image and page. A channel that is not in
// the table keeps text_protocol.
void UIComponent::InitOffcial()
{
    struct Pages {
        int channel;
        const char* image;
        const char* page;
    };
    static const Pages pages[] = {{PlatformMessage::PLATFORM_OPPO, "oppoImage", "oppopro"},
                                  {PlatformMessage::PLATFORM_VIVO, "vivoImage", "vivopro"},
                                  {PlatformMessage::PLATFORM_HUAWEI, "hwImage", "huaweipro"},
                                  {PlatformMessage::PLATFORM_Ohayoo, "ohayooImage", "ohayoopro"},
                                  {PlatformMessage::PLATFORM_XiaoMi, "xiaomiImage", "xiaomipro"}};
    for (const Pages& p : pages) {
        if (p.channel != PlatformMessage::mChannel) continue;
        Show(text_protocol, false);
        if (engine::GameObject* image = PanelParts::Child(pag_Advise.Get(), p.image)) image->SetActive(true);
        if (engine::GameObject* page = PanelParts::Child(rt_content ? rt_content->gameObject() : nullptr, p.page)) page->SetActive(true);
    }
}

void UIComponent::OnClickBtnOK()
{
    // Presses after the chain has started are ignored, so consent is handled once.
    if (chainStep != Step::Waiting) return;
    // Stored before StartADInit, which starts the ads on the strength of it.
    engine::PlayerPrefs::SetInt(IS_AGREE, 1);
    engine::PlayerPrefs::Save();
    Show(pag_Protocol, false);
    Show(pag_btn, false);
    Show(btn_close, true);
    if (rt_mask) rt_mask->SetOffsetMin({20, 10});
    // Back to the start of the text, for the next time the page is opened.
    if (rt_content) rt_content->anchoredPosition = {0, 0};
    StartADInit();
}

// Serves the refuse button, "BtnExit" and the back key. It quits at the first press; SecondRefusal
// is not used here.
void UIComponent::OnClickBtnNO() { QuitGame::Quit(); }

// Only hides the page; a running chain is not affected.
void UIComponent::OnClickBtnClose()
{
    Show(pag_Protocol, false);
    if (rt_content) rt_content->anchoredPosition = {0, 0};
}

void UIComponent::StartADInit()
{
    // Both OnShow and OnClickBtnOK lead here. Expect leaves Waiting, so a second call does
    // nothing.
    if (chainStep != Step::Waiting) return;
    // The player has agreed (now or on an earlier start): the ads may start.
    AdFrame::AdMgr::StartAfterConsent();
    // The answer may come after this page is gone, so the callback holds a Ref and tests it before
    // use.
    engine::Ref<UIComponent> self(this);
    auto callback = [self](int code) {
        if (self) self->PlatformADinitCallBack(code);
    };
    // Must come before the request: a channel that answers within the call would otherwise find
    // the chain still at Waiting, and Answers would drop the result.
    Expect(Step::ADInit);
    bool sent = false;
    switch (PlatformMessage::mChannel) {
    case PlatformMessage::PLATFORM_OPPO:
        sent = WithChannel(GameEntry::OPPOSDK(), "OPPOSDK", [&](auto& c) { c.OPPOADInit(std::nullopt, callback); });
        break;
    case PlatformMessage::PLATFORM_VIVO:
        sent = WithChannel(GameEntry::VIVOSDK(), "VIVOSDK", [&](auto& c) { c.VIVOADInit(std::nullopt, callback); });
        break;
    case PlatformMessage::PLATFORM_HUAWEI:
        sent = WithChannel(GameEntry::HUAWEISDK(), "HUAWEISDK", [&](auto& c) { c.HUAWEIADInit(std::nullopt, callback); });
        break;
    case PlatformMessage::PLATFORM_Ohayoo:
        sent = WithChannel(GameEntry::OhayooSDK(), "OhayooSDK", [&](auto& c) { c.OhayooADInit(std::nullopt, callback); });
        break;
    case PlatformMessage::PLATFORM_XiaoMi:
        sent = WithChannel(GameEntry::XiaoMiSDK(), "XiaoMiSDK", [&](auto& c) { c.XiaoMiADInit(std::nullopt, callback); });
        break;
    default:
        // The editor channel and HONOR have no advertising initialisation of their own here.
        engine::Debug::Log("UIComponent: channel " + std::to_string(PlatformMessage::mChannel) +
                           " starts no channel services, the menu follows");
        break;
    }
    // Also taken by the default case, where nothing was sent. GoOnToMenu stops the watchdog that
    // Expect has just started.
    if (!sent) GoOnToMenu();
}

void UIComponent::PlatformADinitCallBack(int code)
{
    engine::Debug::Log("安卓传来信息 广告 : " + std::to_string(code));
    // On false there is nothing left to do here: the answer was either ignored or has already sent
    // the chain to the menu.
    if (!Answers(Step::ADInit, code)) return;
    engine::Ref<UIComponent> self(this);
    auto callback = [self](int c) {
        if (self) self->PlatformGameCenterinitCallBack(c);
    };
    // Moves the chain on before the next request, so a repeated advertising answer no longer
    // matches and is ignored.
    Expect(Step::GameCenter);
    bool sent = false;
    switch (PlatformMessage::mChannel) {
    case PlatformMessage::PLATFORM_OPPO:
        sent = WithChannel(GameEntry::OPPOSDK(), "OPPOSDK", [&](auto& c) {
            // Sent ahead of the game-centre request on OPPO and VIVO; HUAWEI gets its own event
            // after the login.
            c.OPPOCommon(OPPOSDKComponent::EVENT_ADKAIPING, std::string());
            c.OPPOGameCenterInit(std::nullopt, callback);
        });
        break;
    case PlatformMessage::PLATFORM_VIVO:
        sent = WithChannel(GameEntry::VIVOSDK(), "VIVOSDK", [&](auto& c) {
            c.VIVOCommon(VIVOSDKComponent::EVENT_ADKAIPING, std::string());
            c.VIVOGameCenterInit(std::nullopt, callback);
        });
        break;
    case PlatformMessage::PLATFORM_HUAWEI:
        sent = WithChannel(GameEntry::HUAWEISDK(), "HUAWEISDK", [&](auto& c) { c.HUAWEIGameCenterInit(std::nullopt, callback); });
        break;
    case PlatformMessage::PLATFORM_Ohayoo:
        sent = WithChannel(GameEntry::OhayooSDK(), "OhayooSDK", [&](auto& c) { c.OhayooGameCenterInit(std::nullopt, callback); });
        break;
    case PlatformMessage::PLATFORM_XiaoMi:
        sent = WithChannel(GameEntry::XiaoMiSDK(), "XiaoMiSDK", [&](auto& c) { c.XiaoMiGameCenterInit(std::nullopt, callback); });
        break;
    default: break;
    }
    if (!sent) GoOnToMenu();
}

void UIComponent::PlatformGameCenterinitCallBack(int code)
{
    engine::Debug::Log("安卓传来信息 游戏中心 : " + std::to_string(code));
    if (!Answers(Step::GameCenter, code)) return;
    // HUAWEI is the one channel with a third step.
    if (PlatformMessage::mChannel == PlatformMessage::PLATFORM_HUAWEI) LoginHUAWEI();
    else GoOnToMenu();
}

// Reached from the game-centre answer and again from "BtnEnter" after a failed or unanswered
// login, each time with a fresh watchdog.
void UIComponent::LoginHUAWEI()
{
    engine::Ref<UIComponent> self(this);
    Expect(Step::Login);
    bool sent = WithChannel(GameEntry::HUAWEISDK(), "HUAWEISDK", [&](auto& c) {
        c.HUAWEILogin(std::nullopt, [self](int code) {
            if (self) self->PlatformHWloginCallBack(code);
        });
    });
    if (!sent) GoOnToMenu();
}

void UIComponent::PlatformHWloginCallBack(int code)
{
    engine::Debug::Log("安卓传来信息 登录 : " + std::to_string(code));
    // Answers is not used here because it would send a failed login to the menu. An answer that
    // arrives after the timeout finds LoginPage and is ignored; the player has to press "BtnEnter"
    // again.
    if (chainStep != Step::Login) {
        engine::Debug::LogWarning("UIComponent: a HUAWEI login answer (" + std::to_string(code) + ") outside the login, ignored");
        return;
    }
    StopRoutine(watchdog);
    // For example, 0 leads to LoginPage, "BtnEnter" back to Login, and a following 1 on to the
    // menu.
    if (code != 1) {
        // The player may try again ("BtnEnter") or quit ("BtnExit").
        chainStep = Step::LoginPage;
        Show(pag_hwlogin, true);
        return;
    }
    // The result is not needed: the menu follows whether or not the event could be sent.
    WithChannel(GameEntry::HUAWEISDK(), "HUAWEISDK",
                [](auto& c) { c.HUAWEICommon(HUAWEISDKComponent::EVENT_ADKAIPING, std::string()); });
    GoOnToMenu();
}

void UIComponent::gameIn()
{
    if (auto scene = GameEntry::Scene()) {
        // The regular way: the root's SceneComponent does the loading.
        scene->LoadSceneAsync(1);
        return;
    }
    engine::Debug::LogError("UIComponent: no SceneComponent on the framework root, the menu loads without the advisory page");
    // Without a SceneComponent the SDK object has to be kept here, before the load replaces the
    // scene.
    if (mysdk) engine::DontDestroyOnLoad(mysdk.Get());
    engine::SceneManager::LoadSceneAsync(1);
}

// Makes `s` the one step whose answer counts, and replaces the watchdog.
void UIComponent::Expect(Step s)
{
    chainStep = s;
    // A leftover watch of the same step, as with a repeated login, would still match chainStep and
    // cut the new wait short.
    StopRoutine(watchdog);
    watchdog = StartRoutine(Watch(s));
}

// Gives up on step `s` when it is still the current one after answerTimeout seconds of real time.
// The log cuts off fractions: 7.5 appears as "7 s".
engine::Routine UIComponent::Watch(Step s)
{
    co_await engine::WaitRealtime(answerTimeout);
    if (chainStep != s) co_return;
    engine::Debug::LogWarning(std::string("UIComponent: no answer to the ") + StepName(s) + " within " +
                              std::to_string(int(answerTimeout)) + " s");
    // A silent login offers the login page for another try; the other steps are skipped in favour
    // of the menu.
    if (s == Step::Login) {
        chainStep = Step::LoginPage;
        Show(pag_hwlogin, true);
    } else {
        GoOnToMenu();
    }
}

// True only when `s` is the current step and the code is 1. Any other code for the current step
// goes to the menu from here, so the caller simply returns.
bool UIComponent::Answers(Step s, int code)
{
    if (chainStep != s) {
        engine::Debug::LogWarning(std::string("UIComponent: an answer (") + std::to_string(code) + ") to the " + StepName(s) +
                                  " after the chain went on, ignored");
        return false;
    }
    // Stopped for failures as well, since the step is settled either way.
    StopRoutine(watchdog);
    if (code == 1) return true;
    engine::Debug::LogWarning(std::string("UIComponent: the ") + StepName(s) + " answered " + std::to_string(code) +
                              ", the game starts without it");
    GoOnToMenu();
    return false;
}

void UIComponent::GoOnToMenu()
{
    // Several paths end here, and the menu must be scheduled once.
    if (chainStep == Step::Menu) return;
    // Set right away, not after the delay, so answers arriving in the meantime no longer match a
    // step.
    chainStep = Step::Menu;
    StopRoutine(watchdog);
    Invoke("gameIn", delay, [this] { gameIn(); });
}

} // namespace QZR
