/*
 * Decides whether ads may be shown now, from release moments, office hours and the player's place.
 * OnInit stores the dates and passes the active record's limits to Configure, which copies them
 * into statics shared by all policies; the rules read those statics, and the time rules also the
 * device clock, on each call. The place needs a lookup: CheckLimitLocalition starts a coroutine
 * that fills isAdInit and isLimitLocation, and IsLimitLocation refuses until it has answered. The
 * two Normal rules combine these checks.
 */
#include "game/publishing/ads/limit/AdLimit.h"

#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/net/Http.h"
#include "engine/net/Services.h"
#include "game/publishing/ads/limit/AdLimitRecord.h"

#include <algorithm>

namespace QZR::AdFrame {

namespace {
engine::StaticReset resetLimits([] {
    AdLimit::isAdInit = false;
    AdLimit::isLimitLocation = false;
    AdLimit::BlackWhiteOpen = true;
    AdLimit::HasTreasure = false;
    AdLimit::LimitLocationOpen = false;
    AdLimit::LimitWorkingTimeOpen = false;
    // With the current time as release moment, the time rule holds nothing back until Configure
    // sets real moments.
    AdLimit::limitTime = AdLimit::limitTime_treasure = engine::WallClock::Local();
    AdLimit::limit_start = AdLimit::limit_end = time_h_m{};
    AdLimit::limitLocaltionType = AdLocal::少量地区屏蔽;
    AdLimit::selectedDatesSO.reset();
    // Without this, lookupStarted would stay true and no new lookup could start after the reset.
    AdLimit::ResetLookup();
});

bool InFuture(const engine::LocalDateTime& moment)
{
    // The release second itself already counts as released.
    if (engine::WallClock::ToUnix(moment) <= engine::WallClock::UnixSeconds()) return false;
    engine::Debug::Log("QZR_AD_Frame - NormalDate");
    return true;
}
} // namespace

const std::map<AdLocal, std::vector<std::string>>& AdLimit::limitLocationDict()
{
    static const std::map<AdLocal, std::vector<std::string>> lists{
        {AdLocal::少量地区屏蔽, {"北京市", "东莞市", "深圳市", "上海市", "厦门市", "广州市"}},
        {AdLocal::少量地区屏蔽加部分屏蔽,
         {"北京市", "东莞市", "深圳市", "上海市", "厦门市", "广州市", "长沙市", "武汉市", "杭州市", "南京市"}},
        {AdLocal::大量地区屏蔽,
         {"襄阳市", "石家庄", "太原市", "沈阳市", "长春市", "哈尔滨市", "南京市", "杭州市", "合肥市", "福州市",
          "南昌市", "济南市", "郑州市", "长沙市", "武汉市", "海口市", "成都市", "贵阳市", "昆明市", "西安市",
          "兰州市", "西宁市", "北京市", "天津市", "上海市", "重庆市", "大连市", "厦门市", "青岛市", "广东省"}},
    };
    return lists;
}

void AdLimit::OnInit(const std::shared_ptr<AdParamScriptObject>& param,
                const std::shared_ptr<SelectedDatesScriptObject>& dates)
{
    // Stored before the record check, so special dates work even without an active record.
    selectedDatesSO = dates;
    const AdParam* record = ActiveRecord(param.get());
    if (!record) return;
    Configure(LimitsOf(*record), RecordJson(*record));
}

void AdLimit::Configure(const AdLimitPara& para, std::string_view recordJson)
{
    engine::Debug::Log(std::string(recordJson));
    BlackWhiteOpen = para.BlackWhiteOpen;
    HasTreasure = para.HasTreasure;
    LimitLocationOpen = para.LimitLocationOpen;
    limitLocaltionType = para.LimitLocationType;
    LimitWorkingTimeOpen = para.LimitWorkingTimeOpen;
    limitTime = para.limitTime.ToDateTime();
    limitTime_treasure = para.limitTime_treasure.ToDateTime();
    limit_start = para.limitStrategy.start;
    limit_end = para.limitStrategy.end;
}

bool AdLimit::IsLimitTime() { return InFuture(limitTime); }

bool AdLimit::IsLimitOver_treasure() { return InFuture(limitTime_treasure); }

bool AdLimit::IsWorkingDay()
{
    int weekday = engine::WallClock::Local().weekday;
    return weekday >= 1 && weekday <= 5;
}

bool AdLimit::IsWorkingHour()
{
    engine::LocalDateTime now = engine::WallClock::Local();
    int32_t minutes = now.hour * 60 + now.minute;
    // Compares minutes since midnight: 9:30 is 570. With an end of 18:00 the whole minute 1080
    // still counts; a start later than the end matches nothing.
    return minutes >= limit_start.Minutes() && minutes <= limit_end.Minutes();
}

bool AdLimit::IsWorkingTime()
{
    if (!LimitWorkingTimeOpen) return false;
    if (!(IsWorkingHour() && IsWorkingDay())) return false;
    engine::Debug::Log("QZR_AD_Frame - Time");
    return true;
}

bool AdLimit::IsLimitLocation()
{
    if (!LimitLocationOpen) return false;
    if (isLimitLocation) engine::Debug::Log("QZR_AD_Frame - Pos");
    // No answer yet is treated as a refusal here, whereas CheckLimitLocalition returns false in
    // that state.
    if (!isAdInit) {
        engine::Debug::Log("广告初始化失败");
        return true;
    }
    return isLimitLocation;
}

bool AdLimit::CheckLimitLocalition()
{
    if (!LimitLocationOpen) return false;
    // The flag is set before the routine starts, so calls made while it waits or retries do not
    // start a second one.
    if (!isAdInit && !isLimitLocation && !lookupStarted) {
        lookupStarted = true;
        StartRoutine(LocationLookup());
    }
    return isLimitLocation;
}

engine::Routine AdLimit::LocationLookup()
{
    float retry = LOOKUP_RETRY_FIRST;
    for (;;) {
        std::string address = engine::Services::Url("ipLocation") + "/getIp";
        engine::HttpResponse response = co_await engine::Http::Get(address);
        if (!response.Failed()) {
            // No co_await lies between this line and the end of the search, so code on the same
            // thread never sees the answer marked as arrived with the place still unchecked.
            isAdInit = true;
            // The reply is searched as plain text for the listed names; one hit is enough.
            auto list = limitLocationDict().find(limitLocaltionType);
            if (list != limitLocationDict().end())
                for (const std::string& place : list->second)
                    if (response.body.find(place) != std::string::npos) {
                        isLimitLocation = true;
                        break;
                    }
            co_return;
        }
        // Until the service answers, the location rule refuses; ask again later, less and less often.
        if (!engine::Http::NoteUnreachable(response, address))
            engine::Debug::LogError("AdLimit: location lookup at " + address + " failed: " + response.error +
                                    "; retrying in " + std::to_string(int(retry)) + " s");
        co_await engine::WaitRealtime(retry);
        // The waits run 5, 10, 20, 40, 80, 160 and then 300 seconds, since 320 is capped.
        retry = std::min(retry * 2.f, LOOKUP_RETRY_MAX);
    }
}

int32_t AdLimit::TodayEnforceAdType()
{
    if (!selectedDatesSO) {
        engine::Debug::LogWarning("AdLimit: no special-dates asset; today counts as an ordinary day");
        return 0;
    }
    engine::LocalDateTime today = engine::WallClock::Local();
    // Only year, month and day are compared. An entry of type 0 is passed over, so a later entry
    // for the same day can still apply.
    for (const DateInfo& info : selectedDatesSO->GetSelectedDates())
        if (info.date.year == today.year && info.date.month == today.month && info.date.day == today.day &&
            info.type != 0) {
            engine::Debug::Log(" AD - Special Date" + std::to_string(info.type));
            return info.type;
        }
    return 0;
}

bool AdLimit::NormalBannerRule() { return !IsLimitTime() && !IsWorkingTime() && !IsLimitLocation(); }

bool AdLimit::NormalTreasureRule()
{
    return HasTreasure && !IsLimitOver_treasure() && !IsWorkingTime() && !IsLimitLocation();
}

} // namespace QZR::AdFrame
