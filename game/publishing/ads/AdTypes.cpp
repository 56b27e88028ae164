/*
 * Makes the ad classes known to the type registry and returns the switch policies' static values
 * to their start. The two jobs are independent: registration happens when RegisterAdTypes is
 * called, while the reset is hooked up by a static object. A new component or data asset needs a
 * line in the first, and a policy with static state also needs one in the second.
 */
#include "game/publishing/ads/AdTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/core/Statics.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/ads/limit/AdLimit.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdSdk.h"
#include "game/publishing/ads/Admanager.h"
#include "game/publishing/ads/AndroidApkSdk.h"
#include "game/publishing/ads/HonorRpkSDK.h"
#include "game/publishing/ads/HuaweiRpkSDK.h"
#include "game/publishing/ads/KwaiSDK.h"
#include "game/publishing/ads/limit/BrioAdLimit.h"
#include "game/publishing/ads/limit/BrioOppoRpkAdLimit.h"
#include "game/publishing/ads/limit/BrioVivoRpkADLimit.h"
#include "game/publishing/ads/limit/NomalADLimit.h"
#include "game/publishing/ads/limit/QuillAdLimit.h"
#include "game/publishing/ads/limit/TarnAdLimit.h"
#include "game/publishing/ads/OppoRpkSDK.h"
#include "game/publishing/ads/limit/SelectedDatesScriptObject.h"
#include "game/publishing/ads/VivoRpkSDK.h"
#include "game/publishing/ads/XiaomiRpkSDK.h"

using engine::TypeRegistry;
using namespace QZR::AdFrame;

namespace {
// Every test starts with the switch policies' initial values (kept here, above the policies: the
// policies' base knows none of them).
engine::StaticReset resetSwitches([] {
    // Each policy resets its own statics, so a policy left out here would carry its values into
    // the next test.
    TarnAdLimit::ResetStatics();
    QuillAdLimit::ResetStatics();
    BrioAdLimit::ResetStatics();
    BrioOppoRpkAdLimit::ResetStatics();
    BrioVivoRpkADLimit::ResetStatics();
});
} // namespace

void RegisterAdTypes()
{
    TypeRegistry::RegisterComponent<AdMgr>();
    // The base is registered beside its policies, as AdSdk is beside the back-ends.
    TypeRegistry::RegisterComponent<AdLimit>();
    TypeRegistry::RegisterComponent<NomalADLimit>();
    TypeRegistry::RegisterComponent<TarnAdLimit>();
    TypeRegistry::RegisterComponent<QuillAdLimit>();
    TypeRegistry::RegisterComponent<BrioAdLimit>();
    // AddLimitFor has no case for this policy or the next, so no ADLimitType value selects them.
    TypeRegistry::RegisterComponent<BrioOppoRpkAdLimit>();
    TypeRegistry::RegisterComponent<BrioVivoRpkADLimit>();
    TypeRegistry::RegisterComponent<AdSdk>();
    TypeRegistry::RegisterComponent<AndroidApkSdk>();
    TypeRegistry::RegisterComponent<Admanager>();
    TypeRegistry::RegisterComponent<HonorRpkSDK>();
    TypeRegistry::RegisterComponent<HuaweiRpkSDK>();
    TypeRegistry::RegisterComponent<KwaiSDK>();
    TypeRegistry::RegisterComponent<OppoRpkSDK>();
    TypeRegistry::RegisterComponent<VivoRpkSDK>();
    TypeRegistry::RegisterComponent<XiaomiRpkSDK>();
    // Data assets go through their own registration call, not the component one.
    TypeRegistry::RegisterDataAsset<SelectedDatesScriptObject>();
    TypeRegistry::RegisterDataAsset<AdParamScriptObject>();

}
