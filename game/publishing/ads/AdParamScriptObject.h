#pragma once
// The ad parameter asset ("广告参数SO"): one record per build configuration and the index of the
// one in force. The consent panels, the ad manager, the ad-limit policy and behaviour reporting
// read it.
#include "engine/content/DataAsset.h"
#include "game/publishing/ads/AdParam.h"

#include <vector>

namespace QZR::AdFrame {

class AdParamScriptObject : public engine::DataAsset {
    ENGINE_DATA_ASSET(AdParamScriptObject)
public:
    // Resource path of the built-in asset.
    static constexpr const char* PATH = "广告参数SO";

    std::vector<AdParam> adParams{AdParam{}}; // a new asset holds one empty slot
    int currentParamIndex = 0;

    // The record at currentParamIndex, or an empty record when the index is outside the list (the
    // start panels then show no texts rather than another build's).
    const AdParam& GetAdParam() const;
    // The record that the ad manager, the ad-limit policy and behaviour reporting may use; null
    // when there is none (no record, the index outside the list, a platform the build does not
    // know). The first call that finds the fault logs it, naming the file and the field; the
    // asset logs it once however often it is asked. Loading the asset asks once.
    const AdParam* ActiveParam() const;

    // Loads the built-in asset; null (after the error log "广告参数SO没找到") when it is missing.
    static std::shared_ptr<AdParamScriptObject> LoadBuiltIn();

    void Reflect(engine::Fields& f) override
    {
        f("adParams", adParams);
        f("currentParamIndex", currentParamIndex);
    }
    void OnLoaded() override;

private:
    mutable bool faultLogged = false;
};

} // namespace QZR::AdFrame

using QZR::AdFrame::AdParamScriptObject;
