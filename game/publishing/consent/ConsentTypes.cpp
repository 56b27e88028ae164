#include "game/publishing/consent/ConsentTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/ActionRegistry.h"
#include "game/publishing/consent/Advise.h"
#include "game/publishing/consent/EntryStarter.h"
#include "game/publishing/consent/PrivacyWnd.h"
#include "game/publishing/consent/StartAll.h"
#include "game/publishing/consent/StartChain.h"
#include "game/publishing/consent/UIComponent.h"

using engine::ActionRegistry;
using engine::TypeRegistry;

void RegisterConsentTypes()
{
    TypeRegistry::RegisterComponent<QZR::UIComponent>();
    TypeRegistry::RegisterComponent<QZR::StartChain>();
    TypeRegistry::RegisterComponent<QZR::StartAll>();
    TypeRegistry::RegisterComponent<QZR::Advise>();
    TypeRegistry::RegisterComponent<QZR::PrivacyWnd>();
    // The entry's registry and the scene loader reach the framework's parts through the starter,
    // which sits with the consent panel at the top of the framework.
    QZR::EntryStarter::Install();
    // What the panels' buttons call.
    ActionRegistry::Register("OnClickBtnOK", &QZR::UIComponent::OnClickBtnOK);
    ActionRegistry::Register("OnClickBtnNO", &QZR::UIComponent::OnClickBtnNO);
    ActionRegistry::Register("OnClickBtnClose", &QZR::UIComponent::OnClickBtnClose);
    ActionRegistry::Register("YSAgain", &QZR::StartAll::YSAgain);
    ActionRegistry::Register("ShowPrivacyAgain", &QZR::PrivacyWnd::ShowPrivacyAgain);
}
