#pragma once
// A self-contained start panel: an advisory page ("advise") and a privacy page ("YS") whose
// agreement is stored under its own key. With InAdvise it opens on the advisory page and, after
// three seconds, loads the menu when the agreement is recorded or shows the privacy page.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/publishing/consent/SecondRefusal.h"
#include "game/publishing/entry/Age.h"

#include <memory>
#include <string>

namespace engine {
class Button;
}
namespace QZR::AdFrame {
class AdParamScriptObject;
}

namespace QZR {

class StartAll : public engine::Component {
    ENGINE_COMPONENT(StartAll)
public:
    bool InAdvise = false; // starts on the advisory page and loads the menu itself
    engine::Ref<engine::GameObject> StartAllPanel;
    std::shared_ptr<AdFrame::AdParamScriptObject> startAllData;
    std::string YSCompany;
    std::string company;
    std::string accession;
    Age age = Age::Age_12;
    std::string StorageKey = "veska"; // preference key of this panel's agreement

    // Found at the first activation.
    engine::Ref<engine::GameObject> advise;
    engine::Ref<engine::GameObject> YS;
    engine::Ref<engine::Button> ysok;
    engine::Ref<engine::Button> ysno;
    engine::Ref<engine::Button> ysknow;
    engine::Ref<engine::GameObject> ageP;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    // The phone's back key on the privacy page: a refusal (asked once more) while the agree
    // button is up, otherwise it closes the page as "ysknow" does.
    void Update() override;

    // Hides the panel; with InAdvise, loads the menu scene.
    void finish();
    // Opens the privacy page again: through the Android side once this panel's agreement is
    // recorded, else on the panel itself (nothing is sent before the agreement).
    void YSAgain();
    // Shows the privacy page with its agree and refuse buttons.
    void YSshow();

    bool Agreed() const;

private:
    SecondRefusal refusal;
};

} // namespace QZR
