/*
 * Gives readers of the ad parameters the record in force, in a lenient and a strict form.
 * GetAdParam checks only the index and falls back to an empty record; ActiveParam also rejects an
 * unknown platform and returns null. Loading runs the strict check once, so a fault is logged
 * early.
 */
#include "game/publishing/ads/AdParamScriptObject.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"

namespace QZR::AdFrame {

void AdParamScriptObject::OnLoaded()
{
    // The label names the record in messages: for record 2 of an unnamed asset it contains
    // adParams[2].startAllData after the built-in path.
    for (size_t i = 0; i < adParams.size(); ++i)
        adParams[i].startAllData.LimitTexts((name.empty() ? std::string(PATH) : name) + ".json: field \"adParams[" +
                                            std::to_string(i) + "].startAllData");
    // Called only for its log; the result is not needed here.
    ActiveParam();
}

const AdParam& AdParamScriptObject::GetAdParam() const
{
    // Static, so the returned reference stays valid after the call.
    static const AdParam none;
    if (currentParamIndex < 0 || currentParamIndex >= int(adParams.size())) return none;
    return adParams[size_t(currentParamIndex)];
}

const AdParam* AdParamScriptObject::ActiveParam() const
{
    // Any fallback here (the first record, a default one) would run another build's slots and
    // packages, so a broken asset turns the ads and the reporting off instead.
    std::string field, problem;
    if (adParams.empty()) {
        field = "adParams";
        problem = "holds no record";
    } else if (currentParamIndex < 0 || currentParamIndex >= int(adParams.size())) {
        field = "currentParamIndex";
        // Index 3 with two records reads "3 is outside the 2 records".
        problem = std::to_string(currentParamIndex) + " is outside the " + std::to_string(adParams.size()) + " records";
    } else if (!adParams[size_t(currentParamIndex)].platformKnown) {
        field = "adParams[" + std::to_string(currentParamIndex) + "].platform";
        problem = "names no platform of this build";
    } else {
        return &adParams[size_t(currentParamIndex)];
    }
    // The flag is mutable so that this const method can set it.
    if (!faultLogged)
        engine::Debug::LogError((name.empty() ? std::string(PATH) : name) + ".json: field \"" + field + "\": " + problem +
                                "; the ads, their limits and behaviour reporting stay off");
    faultLogged = true;
    return nullptr;
}

std::shared_ptr<AdParamScriptObject> AdParamScriptObject::LoadBuiltIn()
{
    auto asset = engine::Resources::Load<AdParamScriptObject>(PATH);
    if (!asset) engine::Debug::LogError("广告参数SO没找到");
    return asset;
}

} // namespace QZR::AdFrame
