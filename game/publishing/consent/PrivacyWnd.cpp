/*
 * Finds or creates the one privacy window, sizes it to the screen and handles its three buttons.
 * Instance keeps the window alive across scenes; ShowPrivacy and ShowPrivacyAgain choose which
 * buttons are up, and Update reads that choice to interpret the back key. Agreeing stores the
 * consent, starts the ads and loads the menu, while refusals are counted by the SecondRefusal
 * member.
 */
#include "game/publishing/consent/PrivacyWnd.h"

#include "engine/content/Fields.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/consent/PanelParts.h"

#include <algorithm>

namespace QZR {

namespace {
// Room the panel keeps around itself, and around the scroll view for the title and buttons.
constexpr float SCREEN_MARGIN = 20.f;
// Subtracted from the panel's size to get the room left for the scroll view.
constexpr engine::Vector2 PANEL_CHROME{40.f, 288.f};

// Limits each axis on its own and never goes below zero: {800, 600} within {680, 1240} gives {680,
// 600}, and a negative limit gives 0.
engine::Vector2 AtMost(engine::Vector2 v, engine::Vector2 limit)
{
    return {std::max(0.f, std::min(v.x, limit.x)), std::max(0.f, std::min(v.y, limit.y))};
}
} // namespace

engine::Ref<PrivacyWnd> PrivacyWnd::Instance()
{
    // The slot is filled at the end of the first successful call, so later calls skip the search.
    if (auto w = engine::InstanceSlot<PrivacyWnd>::Get()) return w;
    PrivacyWnd* window = engine::World::Get().FindObjectOfType<PrivacyWnd>(true);
    if (!window) {
        auto tpl = engine::Resources::Load<engine::Template>(TEMPLATE);
        engine::GameObject* go = tpl ? engine::Instantiate(tpl) : nullptr;
        window = go ? go->GetComponentInChildren<PrivacyWnd>(true) : nullptr;
        if (!window) {
            engine::Debug::Log(TEMPLATE);
            // A copy without the component is of no use and would otherwise stay in the scene.
            if (go) engine::Destroy(go);
            return {};
        }
    }
    // The topmost ancestor is kept, not just the window, so the canvas that Awake found among the
    // parents survives the scene change too.
    engine::Transform* root = window->transform();
    while (root->GetParent()) root = root->GetParent();
    engine::DontDestroyOnLoad(root->gameObject());
    engine::InstanceSlot<PrivacyWnd>::Set(window);
    return window;
}

void PrivacyWnd::Reflect(engine::Fields& f)
{
    f("StartAllPanel", StartAllPanel);
    f("startAllData", startAllData);
    f("YSCompany", YSCompany);
    f("usingTextArea", usingTextArea);
    f("YSCompanyTextArea", YSCompanyTextArea);
    f("ysText", ysText);
    f("ysok", ysok);
    f("ysno", ysno);
    f("ysknow", ysknow);
    f("portraitSize", portraitSize);
    f("landscapeSize", landscapeSize);
    f("scollViewRect", scollViewRect);
    f("panelRect", panelRect);
    f("canvasScaler", canvasScaler);
    f("ysnotip", ysnotip);
}

void PrivacyWnd::Awake()
{
    // An asset assigned in the scene wins; the built-in one only fills the gap.
    if (!startAllData) startAllData = AdFrame::AdParamScriptObject::LoadBuiltIn();
    if (startAllData) {
        const StartAllData& data = startAllData->GetAdParam().startAllData;
        YSCompany = data.YSCompany;
        usingTextArea = data.usingTextArea;
        YSCompanyTextArea = data.YSCompanyTextArea;
    }
    if (StartAllPanel) panelRect = StartAllPanel->GetComponent<engine::RectTransform>();
    canvasScaler = gameObject()->GetComponentInParent<engine::Canvas>();
    AdjustPanelSize();
}

void PrivacyWnd::Update()
{
    // Compared each frame, so a rotation is noticed without an event. AdjustPanelSize stores the
    // new size, which stops the repetition.
    if (laidOutWidth != engine::Screen::width || laidOutHeight != engine::Screen::height) AdjustPanelSize();
    if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || !StartAllPanel || !StartAllPanel->activeInHierarchy()) return;
    if (ysok && ysok->gameObject()->activeInHierarchy()) refusal.Refuse();
    else gameObject()->SetActive(false);
}

void PrivacyWnd::AdjustPanelSize()
{
    laidOutWidth = engine::Screen::width;
    laidOutHeight = engine::Screen::height;
    // A square screen counts as landscape.
    const bool portrait = engine::Screen::height > engine::Screen::width;
    if (engine::Canvas* canvas = canvasScaler.Get())
        canvas->referenceResolution = portrait ? engine::Vector2{720, 1280} : engine::Vector2{1280, 720};
    // The window never reaches past the screen, nor its text past the panel.
    engine::Vector2 screen = canvasScaler ? canvasScaler->Size() : engine::Vector2{1e6f, 1e6f};
    // Without a canvas the limit is a million units, which leaves the configured size as it is.
    engine::Vector2 panel = AtMost(portrait ? portraitSize : landscapeSize,
                                   {screen.x - 2 * SCREEN_MARGIN, screen.y - 2 * SCREEN_MARGIN});
    if (engine::RectTransform* rt = panelRect.Get()) rt->SetSize(panel);
    // On a 720 x 1280 canvas the default portrait panel shrinks from 800 x 600 to 680 x 600, and
    // the scroll view from 720 x 700 to 640 x 312.
    engine::Vector2 scroll = portrait ? engine::Vector2{720, 700} : engine::Vector2{1280, 300};
    if (engine::RectTransform* rt = scollViewRect.Get())
        rt->SetSize(AtMost(scroll, {panel.x - PANEL_CHROME.x, panel.y - PANEL_CHROME.y}));
}

void PrivacyWnd::Start()
{
    refusal.hint = ysnotip;
    if (!StartAllPanel) return;
    if (ysok)
        ysok->onClick.AddLambda<PrivacyWnd>(this, [this] {
            // Stored and saved before the ads start and the scene loads, so the answer is kept
            // even if the game ends during the load. Readers test for a value above 0.
            engine::PlayerPrefs::SetInt(STORAGE_KEY, 2);
            engine::PlayerPrefs::Save();
            AdFrame::AdMgr::StartAfterConsent();
            // The window outlives the scene, so the count and the hint would otherwise still be
            // there when it is shown again.
            refusal.Reset();
            gameObject()->SetActive(false);
            engine::SceneManager::LoadSceneAsync(1);
        });
    if (ysno) ysno->onClick.AddLambda<PrivacyWnd>(this, [this] { refusal.Refuse(); });
    if (ysknow) ysknow->onClick.AddLambda<PrivacyWnd>(this, [this] { gameObject()->SetActive(false); });
    if (engine::Text* text = ysText.Get()) {
        // The asset either supplies the whole text or just the company name for the placeholder in
        // the template's text.
        if (usingTextArea) text->text = YSCompanyTextArea;
        else PanelParts::Replace(text->text, "COMPANY", YSCompany);
    }
}

// ysok must be active here and inactive in ShowPrivacyAgain: Update takes the back key as a
// refusal when it is up and as a close when it is not.
void PrivacyWnd::ShowPrivacy()
{
    gameObject()->SetActive(true);
    if (StartAllPanel) StartAllPanel->SetActive(true);
    for (auto* b : {ysok.Get(), ysno.Get()})
        if (b) b->gameObject()->SetActive(true);
    if (ysknow) ysknow->gameObject()->SetActive(false);
}

// The refusal count is not touched, as no answer is asked for in this form.
void PrivacyWnd::ShowPrivacyAgain()
{
    gameObject()->SetActive(true);
    if (StartAllPanel) StartAllPanel->SetActive(true);
    if (ysknow) ysknow->gameObject()->SetActive(true);
    for (auto* b : {ysok.Get(), ysno.Get()})
        if (b) b->gameObject()->SetActive(false);
}

} // namespace QZR
