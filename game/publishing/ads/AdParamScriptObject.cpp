/*
 * Repairs a loaded parameter asset so that it holds a record and an index inside the list, then
 * hands out the record in force by reference.
 */
#include "game/publishing/ads/AdParamScriptObject.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"

namespace QZR::AdFrame {

void AdParamScriptObject::OnLoaded()
{
    // Must come before the index check: the default record added here guarantees that index 0
    // exists when that check falls back to it.
    if (adParams.empty()) {
        engine::Debug::LogError("AdParamScriptObject " + name + ": no ad parameter record, defaults used");
        adParams.emplace_back();
    }
    if (currentParamIndex < 0 || currentParamIndex >= int(adParams.size())) {
        engine::Debug::LogError("AdParamScriptObject " + name + ": currentParamIndex " + std::to_string(currentParamIndex) +
                                " outside the " + std::to_string(adParams.size()) + " records, the first one used");
        currentParamIndex = 0;
    }
}

const AdParam& AdParamScriptObject::GetAdParam() const
{
    // Static, so the returned reference outlives the call.
    static const AdParam none;
    if (currentParamIndex < 0 || currentParamIndex >= int(adParams.size())) return none;
    return adParams[size_t(currentParamIndex)];
}

std::shared_ptr<AdParamScriptObject> AdParamScriptObject::LoadBuiltIn()
{
    auto asset = engine::Resources::Load<AdParamScriptObject>(PATH);
    if (!asset) engine::Debug::LogError("广告参数SO没找到");
    return asset;
}

} // namespace QZR::AdFrame
