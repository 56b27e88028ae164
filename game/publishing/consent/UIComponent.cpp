/*
 * Shows the consent panel and connects it to the start chain. Awake reads the parameter asset.
 * OnShow then fills the pages from that asset and from the PlatformMessage statics, so those must
 * be set before it runs. An earlier agreement and a click on the agree button both lead to
 * StartADInit, which starts the ads and then the chain. The chain calls back into the panel to
 * show the login page or load the menu, and its step decides what the back key does.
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
#include "game/publishing/consent/PanelParts.h"
#include "game/publishing/consent/StartChain.h"
#include "game/publishing/entry/ChannelTable.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"
#include "game/publishing/entry/QuitGame.h"
#include "game/publishing/entry/SceneComponent.h"

namespace QZR {

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool on)
{
    if (go) go->SetActive(on);
}
template <class T>
void Show(const engine::Ref<T>& c, bool on)
{
    if (c) c->gameObject()->SetActive(on);
}

} // namespace

// A key that was never written reads as 0, so a new installation counts as not agreed.
bool UIComponent::IsAgreed() { return engine::PlayerPrefs::GetInt(IS_AGREE, 0) > 0; }

// The chain is left out, because Chain() makes it at run time.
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
    // An asset that is already set is kept; the built-in one only fills the gap.
    if (!startAllData) startAllData = AdFrame::AdParamScriptObject::LoadBuiltIn();
    // Without the asset the advisory lines stay empty, but the agreement is still asked for.
    if (!startAllData) return;
    // From here the asset's values replace whatever the three fields held before.
    const StartAllData& data = startAllData->GetAdParam().startAllData;
    versionNum = data.accession;
    comp = data.company;
    ageIndex = data.age;
}

void UIComponent::Update()
{
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
    // Reads the member instead of calling Chain(), so a key press never creates the chain. No
    // chain yet counts as Waiting.
    StartChain::Step step = chain ? chain->step() : StartChain::Step::Waiting;
    if (step == StartChain::Step::LoginPage && pag_hwlogin && pag_hwlogin->activeInHierarchy()) {
        OnClickBtnNO();
    } else if (pag_Protocol && pag_Protocol->activeInHierarchy()) {
        // Refusing needs both conditions. With a recorded agreement, or once the chain has left
        // Waiting, the same key only closes the page.
        if (step == StartChain::Step::Waiting && !IsAgreed()) OnClickBtnNO();
        else OnClickBtnClose();
    }
}

StartChain& UIComponent::Chain()
{
    if (!chain) {
        chain = gameObject()->AddComponent<StartChain>();
        // Both callbacks test this handle before they use the panel, so a callback that finds it
        // empty does nothing.
        engine::Ref<UIComponent> self(this);
        chain->showLoginPage = [self] {
            if (self) Show(self->pag_hwlogin, true);
        };
        chain->loadMenu = [self] {
            if (self) self->gameIn();
        };
    }
    // Copied on each call, not just at creation, so a changed field reaches an existing chain the
    // next time Chain() is called.
    chain->delay = delay;
    chain->answerTimeout = answerTimeout;
    return *chain.Get();
}

// Adds click handlers without looking for earlier ones, so it relies on being called once. The
// development exit comes before any of them is added.
void UIComponent::OnShow()
{
    // The advisory page: copyright and registration lines, and the age rating's image.
    if (comp.empty()) {
        Show(adviseComp, false);
    } else if (adviseComp) {
        // The company the Android side names is the one of the protocol's text: the advisory
        // line names it too, in place of the asset's own.
        std::string line = comp;
        // Works on copies, so `comp` keeps the asset's text. With "A Ltd 2020" in `comp`, "A Ltd"
        // as YSCompany and "B Ltd" as mCompany, the label reads "B Ltd 2020".
        const std::string own = startAllData ? startAllData->GetAdParam().startAllData.YSCompany : std::string();
        if (!PlatformMessage::mCompany.empty() && !own.empty()) PanelParts::Replace(line, own, PlatformMessage::mCompany);
        if (auto* label = adviseComp->GetComponent<engine::Text>()) label->text = line;
        if (engine::Transform* first = adviseComp->transform()->GetChild(0)) {
            adviseNUM = first->gameObject();
            if (auto* label = adviseNUM->GetComponent<engine::Text>()) label->text = versionNum;
        }
    }
    if (age) {
        const auto& images = age->transform()->Children();
        // Leaves at most one image on: Age_12 is 1, so child 1 shows and children 0 and 2 are
        // hidden.
        for (size_t i = 0; i < images.size(); ++i) images[i]->gameObject()->SetActive(int(i) == int(ageIndex));
    }

    // A development installation goes straight to the menu: no agreement, no channel services.
    if (PlatformMessage::mServertype == PlatformMessage::SERVER_DEV) {
        Show(pag_Protocol, false);
        // The menu still waits for `delay`. Nothing is written under IS_AGREE here, so a later
        // start on another server type still asks.
        Chain().GoOnToMenu();
        return;
    }

    // The channel's variant of the advisory page, and its login page's buttons.
    const ChannelRow* row = ChannelTable::Current();
    if (row && row->adviseVariant > 0 && pag_Advise) {
        engine::Transform* page = pag_Advise->transform();
        // For VIVO, variant 1, child 0 goes off and child 1 on; for HUAWEI it is child 2. Rows
        // with variant 0 skip this and keep the page as the scene has it.
        for (int i : {0, row->adviseVariant})
            if (engine::Transform* t = page->GetChild(i)) t->gameObject()->SetActive(i != 0);
    }
    if (row && row->Runs(StartStep::Login)) {
        if (auto* b = PanelParts::ButtonIn(pag_hwlogin.Get(), "BtnExit")) b->onClick.Add(this, &UIComponent::OnClickBtnNO);
        if (auto* b = PanelParts::ButtonIn(pag_hwlogin.Get(), "BtnEnter"))
            b->onClick.AddLambda<UIComponent>(this, [this] {
                // A click in any other step is dropped, so it can neither hide the page nor send a
                // login.
                if (!chain || chain->step() != StartChain::Step::LoginPage) return;
                // Hidden before the retry, so that a failure reported during RetryLogin can show
                // the page again and have it stay.
                Show(pag_hwlogin, false);
                chain->RetryLogin();
            });
    }

    // Done before the agreement is checked, because the page can also be opened again after the
    // agreement.
    FillProtocolTexts();
    if (btn_close) btn_close->onClick.Add(this, &UIComponent::OnClickBtnClose);

    // The agree and refuse buttons get no handlers on this path; their group is hidden and the
    // close button takes their place.
    if (IsAgreed()) {
        Show(pag_Protocol, false);
        Show(pag_btn, false);
        Show(btn_close, true);
        // The same offset as in OnClickBtnOK; both paths must leave the page in the same state.
        if (rt_mask) rt_mask->SetOffsetMin({20, 10});
        StartADInit();
    } else {
        // Consent first: the chain waits for the player's answer.
        if (btn_ok) btn_ok->onClick.Add(this, &UIComponent::OnClickBtnOK);
        if (btn_no) btn_no->onClick.Add(this, &UIComponent::OnClickBtnNO);
        Show(btn_close, false);
        Show(pag_Protocol, true);
        Show(pag_btn, true);
    }
    InitOffcial();
}

// Writes into the labels themselves, so a placeholder is gone once it has been replaced. The
// company and contact must therefore be known before this runs.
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
    fill(text_protocol.Get());
    // The channels' own pages carry the same placeholders.
    if (rt_content)
        for (engine::Transform* page : rt_content->transform()->Children())
            if (page->gameObject() != (text_protocol ? text_protocol->gameObject() : nullptr))
                fill(page->gameObject()->GetComponent<engine::Text>());
}

// Swaps the common protocol text for the channel's own page, and needs both names in the row. For
// OPPO it shows "oppoImage" and "oppopro"; HONOR has neither and keeps the common text.
void UIComponent::InitOffcial()
{
    const ChannelRow* row = ChannelTable::Current();
    if (!row || !row->officialImage || !row->officialPage) return;
    Show(text_protocol, false);
    if (engine::GameObject* image = PanelParts::Child(pag_Advise.Get(), row->officialImage)) image->SetActive(true);
    if (engine::GameObject* page = PanelParts::Child(rt_content ? rt_content->gameObject() : nullptr, row->officialPage))
        page->SetActive(true);
}

void UIComponent::OnClickBtnOK()
{
    // Ignores clicks once the chain has started, so the agreement is not handled twice.
    if (chain && chain->step() != StartChain::Step::Waiting) return;
    engine::PlayerPrefs::SetInt(IS_AGREE, 1);
    // Saved before any service starts, so the answer is not lost if the game ends during the
    // chain.
    engine::PlayerPrefs::Save();
    Show(pag_Protocol, false);
    Show(pag_btn, false);
    Show(btn_close, true);
    if (rt_mask) rt_mask->SetOffsetMin({20, 10});
    // Scrolls back, so the page opens at its starting position next time.
    if (rt_content) rt_content->anchoredPosition = {0, 0};
    StartADInit();
}

void UIComponent::OnClickBtnNO() { QuitGame::Quit(); }

// Only hides the page: it records no answer and does not touch the chain.
void UIComponent::OnClickBtnClose()
{
    Show(pag_Protocol, false);
    if (rt_content) rt_content->anchoredPosition = {0, 0};
}

void UIComponent::StartADInit()
{
    StartChain& c = Chain();
    // Guards the ads as well as the chain: Begin ignores a second call by itself, but the ad start
    // below would be asked for again.
    if (c.step() != StartChain::Step::Waiting) return;
    // The player has agreed (now or on an earlier start): the ads may start.
    AdFrame::AdMgr::StartAfterConsent();
    c.Begin();
}

// The three answers go on unchecked; the chain compares them with the step it waits for. Chain()
// also makes the chain if an answer comes first.
void UIComponent::PlatformADinitCallBack(int code) { Chain().PlatformADinitCallBack(code); }
void UIComponent::PlatformGameCenterinitCallBack(int code) { Chain().PlatformGameCenterinitCallBack(code); }
void UIComponent::PlatformHWloginCallBack(int code) { Chain().PlatformHWloginCallBack(code); }

void UIComponent::gameIn()
{
    // The scene helper is preferred because it loads the menu behind the advisory page. The return
    // keeps the fallback below from loading the scene a second time.
    if (auto scene = GameEntry::Scene()) {
        scene->LoadSceneAsync(1);
        return;
    }
    engine::Debug::LogError("UIComponent: no SceneComponent on the framework root, the menu loads without the advisory page");
    // Must come before the load, or the framework object would go away with the old scene.
    if (mysdk) engine::DontDestroyOnLoad(mysdk.Get());
    engine::SceneManager::LoadSceneAsync(1);
}

} // namespace QZR
