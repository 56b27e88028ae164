/*
 * Fills an advisory page from the built-in parameter asset and picks the way on. Awake loads the
 * values that Start writes into the age images and labels, so it has to run first. Start then
 * reads the stored agreement once and schedules either LoadScene or ShowPrivacy.
 */
#include "game/publishing/consent/Advise.h"

#include "engine/content/Fields.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/consent/PanelParts.h"
#include "game/publishing/consent/PrivacyWnd.h"

namespace QZR {

void Advise::Reflect(engine::Fields& f)
{
    f("startAllData", startAllData);
    f("company", company);
    f("accession", accession);
    f("age", age);
    f("age8", age8);
    f("age12", age12);
    f("age16", age16);
}

void Advise::Awake()
{
    // Replaces whatever Reflect restored. If the asset cannot be loaded, the restored company,
    // accession and age stay in use.
    startAllData = AdFrame::AdParamScriptObject::LoadBuiltIn();
    if (!startAllData) return;
    const StartAllData& data = startAllData->GetAdParam().startAllData;
    company = data.company;
    accession = data.accession;
    age = data.age;
}

void Advise::Start()
{
    PanelParts::ShowAge(age8.Get(), age12.Get(), age16.Get(), age, false);
    // Finding no agreement clears nothing: the saved game stays.
    if (engine::PlayerPrefs::GetInt(PrivacyWnd::STORAGE_KEY, 0) > 0) {
        AdFrame::AdMgr::StartAfterConsent(); // agreed on an earlier start
        Invoke("LoadScene", 3.f, [this] { LoadScene(); });
    }
    else Invoke("ShowPrivacy", 3.f, [this] { ShowPrivacy(); });
    if (engine::Text* text = PanelParts::TextIn(gameObject(), "accession")) text->text = accession;
    if (engine::Text* text = PanelParts::TextIn(gameObject(), "company")) text->text = company;
}

void Advise::LoadScene() { engine::SceneManager::LoadSceneAsync(1); }

void Advise::ShowPrivacy()
{
    auto window = PrivacyWnd::Instance();
    if (!window) {
        // Nothing is recorded on this path and the ads are not started, so the next start asks for
        // the window again.
        LoadScene();
        return;
    }
    window->ShowPrivacy();
}

} // namespace QZR
