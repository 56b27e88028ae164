#pragma once
// The ad-limit policy asked before every banner, every native ad of the kind Other and every
// treasure offer. Policies derive from AdLimit; the ad manager creates one and calls OnInit.
// The release, office-hours and special-date rules read the device's clock on every query; the
// location rule asks the IP-location service once (retrying while it cannot be reached).
#include "engine/core/Component.h"
#include "engine/core/WallClock.h"
#include "game/publishing/ads/limit/AdLimitPara.h"
#include "game/publishing/ads/limit/SelectedDatesScriptObject.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace QZR::AdFrame {

class AdParamScriptObject;

class AdLimit : public engine::Component {
    ENGINE_COMPONENT(AdLimit)
public:
    virtual bool CanShowBanner() { return canShowBanner; }
    virtual bool CanShowOtherNative() { return canShowOtherNative; }
    virtual bool CanShowTreasure() { return canShowTreasure; }
    // Reads the active record's limits and the special dates; the ad manager calls it once.
    virtual void OnInit(const std::shared_ptr<AdParamScriptObject>& param,
                const std::shared_ptr<SelectedDatesScriptObject>& dates);
    // What OnInit does with the record: `recordJson` is only logged.
    virtual void Configure(const AdLimitPara& para, std::string_view recordJson);

    // The location rule: refuses while the lookup has not answered, or when a listed place was found.
    static bool IsLimitLocation();
    static bool IsWorkingDay();
    // Between the office hours' start and end, both to the minute and both included.
    static bool IsWorkingHour();
    static bool IsWorkingTime();
    // The enforced ad type of today's special date, 0 on an ordinary day.
    static int32_t TodayEnforceAdType();
    // The release moment of banners and native ads is still to come.
    bool IsLimitTime();
    bool IsLimitOver_treasure();
    // Starts the location lookup once, when the location rule is on; the rule's current answer.
    bool CheckLimitLocalition();

    // Shared by every policy.
    static const std::map<AdLocal, std::vector<std::string>>& limitLocationDict();
    static inline bool isAdInit = false;
    static inline bool isLimitLocation = false;
    static inline bool BlackWhiteOpen = true;
    static inline bool HasTreasure = false;
    static inline bool LimitLocationOpen = false;
    static inline bool LimitWorkingTimeOpen = false;
    static inline engine::LocalDateTime limitTime = engine::WallClock::Local();
    static inline engine::LocalDateTime limitTime_treasure = limitTime;
    static inline time_h_m limit_start;
    static inline time_h_m limit_end;
    static inline AdLocal limitLocaltionType = AdLocal::少量地区屏蔽;
    static inline std::shared_ptr<SelectedDatesScriptObject> selectedDatesSO;

    // The first and the longest wait before asking the location service again, real seconds.
    static constexpr float LOOKUP_RETRY_FIRST = 5.f;
    static constexpr float LOOKUP_RETRY_MAX = 300.f;

protected:
    // Release moment, office hours and place, in this order, stopping at the first refusal.
    bool NormalBannerRule();
    // The same with the treasure offer's own release moment.
    bool NormalTreasureRule();

    bool canShowBanner = false;
    bool canShowOtherNative = false;
    bool canShowTreasure = false;

public:
    static void ResetLookup() { lookupStarted = false; }

private:
    engine::Routine LocationLookup();
    static inline bool lookupStarted = false;
};

} // namespace QZR::AdFrame

using QZR::AdFrame::AdLimit;
