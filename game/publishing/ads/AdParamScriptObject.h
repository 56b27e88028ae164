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

    // The record at currentParamIndex. An index outside the list was checked when the asset was
    // loaded (logged, then the first record is used), so this never fails on a loaded asset.
    const AdParam& GetAdParam() const;

    // Loads the built-in asset; null (after the error log "广告参数SO没找到") when it is missing.
    static std::shared_ptr<AdParamScriptObject> LoadBuiltIn();

    void Reflect(engine::Fields& f) override
    {
        f("adParams", adParams);
        f("currentParamIndex", currentParamIndex);
    }
    void OnLoaded() override;
};

} // namespace QZR::AdFrame

using QZR::AdFrame::AdParamScriptObject;
