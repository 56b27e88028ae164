#pragma once
// An advisory page that, after three seconds, loads the menu scene when the privacy agreement is
// recorded ("PrivacyWnd" above 0) or opens the privacy window.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/publishing/entry/Age.h"

#include <memory>
#include <string>

namespace QZR::AdFrame {
class AdParamScriptObject;
}

namespace QZR {

class Advise : public engine::Component {
    ENGINE_COMPONENT(Advise)
public:
    std::shared_ptr<AdFrame::AdParamScriptObject> startAllData; // always the built-in asset
    std::string company;
    std::string accession;
    Age age = Age::Age_12;
    engine::Ref<engine::GameObject> age8;
    engine::Ref<engine::GameObject> age12;
    engine::Ref<engine::GameObject> age16;

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

    void LoadScene();
    // Opens the privacy window; without one (its template missing) the menu loads instead.
    void ShowPrivacy();
};

} // namespace QZR
