#pragma once
// One build configuration's ad parameters: the platform, the advertising network's slot
// identifiers, the start panels' texts and the reporting identifiers.
#include "engine/content/Fields.h"
#include "game/publishing/ads/AdLimitType.h"
#include "game/publishing/ads/PackType.h"
#include "game/publishing/ads/Platform.h"
#include "game/publishing/ads/limit/AdLimitPara.h"
#include "game/publishing/entry/StartAllData.h"

#include <string>

namespace QZR::AdFrame {

struct AdParam {
    std::string projectName; // only logged
    Platform platform = Platform::VivoRpk;
    std::string appID;
    StartAllData startAllData;
    std::string SplashId = "SplashId";
    std::string BannerId = "BannerId";
    std::string RewardVideoId = "RewardVideoId";
    std::string OtherNativeId = "OtherNativeId";
    std::string PauseNativeId = "PauseNativeId";
    std::string ResultNativeId = "ResultNativeId";
    std::string InsertId = "InsertId";
    AdLimitPara adLimitPara; // authored as "AdLimitPara": time, date and location limits
    AdLimitType ADLimitType = AdLimitType::NormalBlock;
    std::string VDM_PKG; // package name sent to the remote ad switch
    std::string Changle; // channel name sent to the remote ad switch
    PackType packType = PackType::正常包; // authored as "PackType"
    std::string PuryingPackName; // package name for behaviour reporting
    std::string PuryingAppID;    // store identifier for behaviour reporting
    // False when the file named no platform of the table (the default stayed in place), so the
    // record must not pick a back-end. Not authored.
    bool platformKnown = true;

    void Reflect(engine::Fields& f)
    {
        f("projectName", projectName);
        int problems = f.ErrorCount();
        f("platform", platform);
        if (f.IsReading()) platformKnown = f.ErrorCount() == problems;
        f("appID", appID);
        f("startAllData", startAllData);
        f("SplashId", SplashId);
        f("BannerId", BannerId);
        f("RewardVideoId", RewardVideoId);
        f("OtherNativeId", OtherNativeId);
        f("PauseNativeId", PauseNativeId);
        f("ResultNativeId", ResultNativeId);
        f("InsertId", InsertId);
        f("AdLimitPara", adLimitPara);
        f("ADLimitType", ADLimitType);
        f("VDM_PKG", VDM_PKG);
        f("Changle", Changle);
        f("PackType", packType);
        f("PuryingPackName", PuryingPackName);
        f("PuryingAppID", PuryingAppID);
    }
};

} // namespace QZR::AdFrame
