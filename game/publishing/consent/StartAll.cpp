/*
 * Drives a start panel with two pages, found by name below StartAllPanel. Awake takes the texts
 * and the age from the parameter asset, and Start fills the pages, connects the buttons and
 * decides what is visible first. With InAdvise, both the timer and the agree button lead to
 * finish, which loads the menu; without it the panel stays hidden until YSshow opens it. The
 * stored value behind Agreed decides whether the player is asked.
 */
#include "game/publishing/consent/StartAll.h"

#include "engine/content/Fields.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/bridge/CommonSDKComponent.h"
#include "game/publishing/consent/PanelParts.h"
#include "game/publishing/entry/GameEntry.h"

namespace QZR {

void StartAll::Reflect(engine::Fields& f)
{
    f("InAdvise", InAdvise);
    f("StartAllPanel", StartAllPanel);
    f("startAllData", startAllData);
    f("YSCompany", YSCompany);
    f("company", company);
    f("accession", accession);
    f("age", age);
    f("StorageKey", StorageKey);
}

void StartAll::Awake()
{
    // An asset assigned in the scene wins; without any asset the restored fields are used as they
    // are.
    if (!startAllData) startAllData = AdFrame::AdParamScriptObject::LoadBuiltIn();
    if (!startAllData) return;
    const StartAllData& data = startAllData->GetAdParam().startAllData;
    YSCompany = data.YSCompany;
    company = data.company;
    accession = data.accession;
    age = data.age;
}

bool StartAll::Agreed() const { return engine::PlayerPrefs::GetInt(StorageKey, 0) > 0; }

void StartAll::Start()
{
    engine::GameObject* panel = StartAllPanel.Get();
    if (!panel) return;
    // Missing parts stay null. PanelParts accepts a null parent, so the lookups below need no
    // checks of their own.
    advise = PanelParts::Child(panel, "advise");
    YS = PanelParts::Child(panel, "YS");
    ysok = PanelParts::ButtonIn(YS.Get(), "ysok");
    ysno = PanelParts::ButtonIn(YS.Get(), "ysno");
    ysknow = PanelParts::ButtonIn(YS.Get(), "ysknow");
    ageP = PanelParts::Child(advise.Get(), "age");
    // Passing true makes an age outside the enumeration show the "8" image instead of none.
    PanelParts::ShowAge(PanelParts::Child(ageP.Get(), "8"), PanelParts::Child(ageP.Get(), "12"),
                        PanelParts::Child(ageP.Get(), "16"), age, true);

    if (ysok)
        ysok->onClick.AddLambda<StartAll>(this, [this] {
            // Saved before the ads start and before finish may change the scene, so the answer is
            // not asked for again after an interrupted load.
            engine::PlayerPrefs::SetInt(StorageKey, 1);
            engine::PlayerPrefs::Save();
            AdFrame::AdMgr::StartAfterConsent();
            refusal.Reset();
            if (StartAllPanel) StartAllPanel->SetActive(false);
            // Without InAdvise this loads nothing and the player stays in the current scene.
            finish();
        });
    if (ysno) ysno->onClick.AddLambda<StartAll>(this, [this] { refusal.Refuse(); });
    // Closing the page records nothing.
    if (ysknow)
        ysknow->onClick.AddLambda<StartAll>(this, [this] {
            if (StartAllPanel) StartAllPanel->SetActive(false);
        });
    refusal.hint = PanelParts::TextIn(YS.Get(), "ysnotip");

    // The privacy text: "Scroll View" / its viewport / the content / "Text".
    engine::GameObject* scroll = PanelParts::Child(YS.Get(), "Scroll View");
    // The viewport and the content are taken by position, as first child each time, so their names
    // are free but their order is not.
    engine::Transform* viewport = scroll ? scroll->transform()->GetChild(0) : nullptr;
    engine::Transform* content = viewport ? viewport->GetChild(0) : nullptr;
    // Only "Text" below the content is filled; any missing link above it ends in a null root and
    // the step is skipped.
    if (engine::Text* text = PanelParts::TextIn(content ? content->gameObject() : nullptr, "Text"))
        PanelParts::Replace(text->text, "COMPANY", YSCompany);
    if (engine::Text* text = PanelParts::TextIn(advise.Get(), "accession")) text->text = accession;
    if (engine::Text* text = PanelParts::TextIn(advise.Get(), "company")) text->text = company;

    // The two pages exclude each other: the advisory page is up for the three seconds, then YSshow
    // swaps them.
    if (InAdvise) {
        if (advise) advise->SetActive(true);
        if (YS) YS->SetActive(false);
        if (Agreed()) {
            AdFrame::AdMgr::StartAfterConsent(); // agreed on an earlier start
            Invoke("finish", 3.f, [this] { finish(); });
        }
        else Invoke("YSshow", 3.f, [this] { YSshow(); });
    } else {
        // Texts and buttons are already set up at this point, so YSAgain can open the panel later
        // without more preparation.
        panel->SetActive(false);
    }
}

void StartAll::Update()
{
    // The key does nothing while the advisory page is up, since YS is inactive then.
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || !YS || !YS->activeInHierarchy()) return;
    if (ysok && ysok->gameObject()->activeInHierarchy()) refusal.Refuse();
    else if (StartAllPanel) StartAllPanel->SetActive(false);
}

void StartAll::finish()
{
    // The timer path arrives with the panel still open, the agree button with it already hidden.
    if (StartAllPanel) StartAllPanel->SetActive(false);
    if (!InAdvise) return;
    engine::Debug::Log("页面跳转");
    engine::SceneManager::LoadSceneAsync(1);
}

void StartAll::YSshow()
{
    // The panel may have been hidden by Start, finish or the close button, and its pages cannot be
    // seen until it is active.
    if (StartAllPanel) StartAllPanel->SetActive(true);
    if (advise) advise->SetActive(false);
    if (YS) YS->SetActive(true);
    // ysok being active is also what makes Update treat the back key as a refusal.
    for (auto* b : {ysok.Get(), ysno.Get()})
        if (b) b->gameObject()->SetActive(true);
    if (ysknow) ysknow->gameObject()->SetActive(false);
}

void StartAll::YSAgain()
{
    if (!Agreed()) {
        YSshow();
        return;
    }
    // The panel is not a fallback here: without the component an error is logged and nothing
    // opens.
    if (auto sdk = GameEntry::CommonSDK()) sdk->SendGameMessageToPlatform(-2);
    else engine::Debug::LogError("StartAll: no CommonSDK, the privacy text cannot be shown again");
}

} // namespace QZR
