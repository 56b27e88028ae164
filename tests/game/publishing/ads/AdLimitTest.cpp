// The ad-limit policies with a set clock: release moments, office hours, special dates, the
// remote switch and the location lookup, the last two against real HTTP services on 127.0.0.1.
#include "engine/core/GameObject.h"
#include "engine/core/WallClock.h"
#include "engine/net/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/ads/limit/BrioAdLimit.h"
#include "game/publishing/ads/limit/BrioOppoRpkAdLimit.h"
#include "game/publishing/ads/limit/BrioVivoRpkADLimit.h"
#include "game/publishing/ads/limit/NomalADLimit.h"
#include "game/publishing/ads/limit/QuillAdLimit.h"
#include "game/publishing/ads/limit/SwitchBody.h"
#include "game/publishing/ads/limit/TarnAdLimit.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include "StandInServices.h"

#include <gtest/gtest.h>

using namespace QZR::AdFrame;
using engine::LogLevel;
using engine::WallClock;

namespace {

// 2026-03-04 is a Wednesday, 2026-03-07 a Saturday.
AdLimitPara Released()
{
    // Both release moments lie before the March 2026 clocks set in the tests, so the release date
    // refuses nothing unless a test moves it.
    AdLimitPara p;
    p.limitTime = p.limitTime_treasure = SerializableDateTime(2026, 1, 1);
    return p;
}

// Puts a policy of the given type on a new object and configures it with an empty JSON payload.
// The component belongs to that object, so callers use the pointer only while their TestApp lives.
template <class T>
T* Policy(const AdLimitPara& para)
{
    T* policy = engine::GameObject::Create("AdMgr")->AddComponent<T>();
    policy->Configure(para, "{}");
    return policy;
}

TEST(AdLimit, OfficeHoursRefuseOnWorkingDaysToTheMinute)
{
    // The day is a day of March 2026, start is when office hours begin, and banner is the expected
    // answer, which the native and treasure questions must share.
    struct Case {
        const char* name;
        int day, hour, minute;
        time_h_m start;
        bool banner;
    };
    // Both ends belong to office hours: 7:00 and 19:00 are refused, 6:59 and 19:01 are allowed.
    // The start is compared with its minutes, so 7:10 is still free when the day begins at 7:30.
    const Case cases[] = {
        {"Wednesday 19:00, the last minute", 4, 19, 0, {7, 0}, false},
        {"Wednesday 19:01", 4, 19, 1, {7, 0}, true},
        {"Wednesday 6:59", 4, 6, 59, {7, 0}, true},
        {"Wednesday 7:00", 4, 7, 0, {7, 0}, false},
        {"Saturday noon", 7, 12, 0, {7, 0}, true},
        {"Wednesday 7:10 before a 7:30 start", 4, 7, 10, {7, 30}, true},
        {"Wednesday 7:30", 4, 7, 30, {7, 30}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each row starts with its own log, so the log check below sees only this
        // row's lines.
        TestApp app;
        AdLimitPara para = Released();
        para.LimitWorkingTimeOpen = true;
        para.limitStrategy.start = c.start;
        auto* policy = Policy<NomalADLimit>(para);
        // The clock is set after the policy was configured, so the answer has to come from the
        // time of the question.
        WallClock::SetLocal(2026, 3, c.day, c.hour, c.minute);
        EXPECT_EQ(policy->CanShowBanner(), c.banner);
        EXPECT_EQ(policy->CanShowOtherNative(), c.banner);
        EXPECT_EQ(policy->CanShowTreasure(), c.banner);
        // The office-hours line must appear exactly when that rule refuses.
        EXPECT_EQ(app.log().Contains(LogLevel::Info, "QZR_AD_Frame - Time"), !c.banner);
    }
}

TEST(AdLimit, BeforeTheReleaseMomentNothingElseIsAsked)
{
    TestApp app;
    AdLimitPara para = Released();
    // The release is a day after the first clock below, at the same hour.
    para.limitTime = SerializableDateTime(2026, 3, 5, 12, 0, 0);
    para.LimitWorkingTimeOpen = true;
    auto* policy = Policy<NomalADLimit>(para);
    WallClock::SetLocal(2026, 3, 4, 12, 0); // in office hours too
    EXPECT_FALSE(policy->CanShowBanner());
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "QZR_AD_Frame - NormalDate"));
    // Office hours would refuse at this time as well, so the missing line shows that the release
    // check ended the question first.
    EXPECT_FALSE(app.log().Contains(LogLevel::Info, "QZR_AD_Frame - Time"));

    // The same policy is asked again. The release has passed and office hours do not count on a
    // Saturday, so both answers turn to yes without a new configuration.
    WallClock::SetLocal(2026, 3, 7, 12, 0); // a Saturday after the release
    EXPECT_TRUE(policy->CanShowBanner());
    EXPECT_TRUE(policy->CanShowTreasure());
}

TEST(AdLimit, TheTreasureOfferHasItsOwnSwitchAndReleaseMoment)
{
    TestApp app;
    WallClock::SetLocal(2026, 3, 7, 12, 0);
    AdLimitPara para = Released();
    // The release moments are both past here and the day is a Saturday, so only the switch can
    // cause the refusal.
    para.HasTreasure = false;
    EXPECT_FALSE(Policy<NomalADLimit>(para)->CanShowTreasure());
    para = Released();
    // Only the treasure moment is moved, to the day after the clock; the banner still goes by
    // limitTime in January.
    para.limitTime_treasure = SerializableDateTime(2026, 3, 8);
    auto* policy = Policy<NomalADLimit>(para);
    EXPECT_FALSE(policy->CanShowTreasure());
    EXPECT_TRUE(policy->CanShowBanner());
}

TEST(AdLimit, TodaysSpecialDateGivesItsTypeAndAMissingListCountsAsOrdinary)
{
    TestApp app;
    auto dates = std::make_shared<SelectedDatesScriptObject>();
    // For 1 October the list holds type 0 and then type 2. The entry with 0 does not end the
    // search, so the answer is 2.
    dates->AddDate(SerializableDateTime(2026, 10, 1), 0);
    dates->AddDate(SerializableDateTime(2026, 10, 1), 2);
    dates->AddDate(SerializableDateTime(2026, 10, 2), 3);
    EXPECT_EQ(dates->GetSelectedDates()[1].GetDateString(), "2026-10-01");
    // The list is static and shared by the policies, so it is set without creating one and dropped
    // again further down.
    AdLimit::selectedDatesSO = dates;
    WallClock::SetLocal(2026, 10, 1, 23, 59);
    // One minute before midnight still counts as that day, because only the date is compared.
    EXPECT_EQ(AdLimit::TodayEnforceAdType(), 2); // the first entry of the day with a type
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, " AD - Special Date2"));
    // 3 October is not in the list, and the entry of the day before must not carry over past
    // midnight.
    WallClock::SetLocal(2026, 10, 3, 0, 0);
    EXPECT_EQ(AdLimit::TodayEnforceAdType(), 0);
    AdLimit::selectedDatesSO.reset();
    WallClock::SetLocal(2026, 10, 1, 12, 0);
    EXPECT_EQ(AdLimit::TodayEnforceAdType(), 0);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "no special-dates asset"));
}

TEST(AdLimit, EachSwitchPolicyAllowsAboveItsThresholds)
{
    struct Case {
        const char* name;
        // The table is built before any TestApp exists, so it holds functions that create the
        // policy later, inside the row's own app.
        std::function<AdLimit*()> make;
        std::function<void(int)> set;
        // The index is the switch value: for Tarn allowed[2] is "BN", so at 2 the banner and the
        // native ad are allowed but the treasure is not.
        const char* allowed[4]; // per switch value 0..3: banner, native, treasure as "BNT" letters
    };
    // The argument is a null pointer used only for its type and is not dereferenced. It lets one
    // generic lambda build the maker for each policy class.
    auto make = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return [] { return static_cast<AdLimit*>(engine::GameObject::Create("AdMgr")->AddComponent<T>()); };
    };
    // Tarn needs 2 for banner and native and 3 for the treasure, Quill needs 1 for all three, and
    // Brio needs 1 for the treasure and 2 for the rest. In the mixed rows one letter is missing
    // below 2: the native ad for BrioOppoRpk and the treasure for BrioVivoRpk. The switch governs
    // that one alone.
    const Case cases[] = {
        {"Tarn", make((TarnAdLimit*)nullptr), [](int v) { TarnAdLimit::getGGType = v; }, {"", "", "BN", "BNT"}},
        {"Quill", make((QuillAdLimit*)nullptr), [](int v) { QuillAdLimit::getGGType = v; }, {"", "BNT", "BNT", "BNT"}},
        {"Brio", make((BrioAdLimit*)nullptr), [](int v) { BrioAdLimit::getGGType = v; }, {"", "T", "BNT", "BNT"}},
        // the mixed ones: the ordinary rules allow here (released, no office hours or places)
        {"BrioOppoRpk", make((BrioOppoRpkAdLimit*)nullptr), [](int v) { BrioOppoRpkAdLimit::getGGType = v; },
         {"BT", "BT", "BNT", "BNT"}},
        {"BrioVivoRpk", make((BrioVivoRpkADLimit*)nullptr), [](int v) { BrioVivoRpkADLimit::getGGType = v; },
         {"BN", "BN", "BNT", "BNT"}},
    };
    for (const Case& c : cases) {
        TestApp app;
        WallClock::SetLocal(2026, 3, 4, 12, 0);
        AdLimit* policy = c.make();
        policy->Configure(Released(), "{}");
        for (int v = 0; v <= 3; ++v) {
            SCOPED_TRACE(std::string(c.name) + " with " + std::to_string(v));
            // The value is static, and the policy is not configured again between values, so a
            // change must show in the very next answers.
            c.set(v);
            std::string got;
            if (policy->CanShowBanner()) got += 'B';
            if (policy->CanShowOtherNative()) got += 'N';
            if (policy->CanShowTreasure()) got += 'T';
            EXPECT_EQ(got, c.allowed[v]);
        }
    }
    TestApp app;
    // The loop left Tarn's switch at 3, which would allow everything. The refusals therefore also
    // show that the value does not leak from one app into the next.
    auto* tarn = engine::GameObject::Create("AdMgr")->AddComponent<TarnAdLimit>();
    EXPECT_FALSE(tarn->CanShowBanner()); // the initial value 1
    EXPECT_FALSE(tarn->CanShowTreasure());
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "QZR_AD_Frame Block + Banner 1"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "QZR_AD_Frame Block +  Treasure 1"));
}

TEST(SwitchBody, ReadsTheChosenSegmentAndRefusesWhatWouldReadPastTheText)
{
    struct Case {
        const char* body;
        std::optional<int> gg, gd;
        // A refusal is compared as a whole text, and the two numbers are checked only when there
        // is none.
        const char* refusal; // "" when read
    };
    // Segments are split at '#', and the number after '&' picks one, counted from 0; without it
    // segment 0 is read. In "GG2GD0#GG3GD1&1" that is the second segment, giving GG 3 and GD 1. A
    // tag followed by something other than a digit leaves its value empty, while a tag at the very
    // end of the chosen segment is refused.
    const Case cases[] = {
        {"GG2GD0#GG3GD1&1", 3, 1, ""},
        {"GG2GD0#GG3GD1", 2, 0, ""},
        {"GG2GD0#GG3GD1&0", 2, 0, ""},
        {"GGxGD7", std::nullopt, 7, ""},
        {"nothing here", std::nullopt, std::nullopt, ""},
        {"", std::nullopt, std::nullopt, ""},
        {"GG2GD0&1", std::nullopt, std::nullopt, "segment 1 is outside the 1 segments"},
        {"GG2&-1", std::nullopt, std::nullopt, "the segment number is not a number"},
        {"GG2&", std::nullopt, std::nullopt, "the segment number after '&' is missing"},
        {"GG2&99999999999999999999", std::nullopt, std::nullopt, "the segment number is too long"},
        {"GD1GG", std::nullopt, std::nullopt, "\"GG\" ends the segment"},
        {"GG1GD#GG2", std::nullopt, std::nullopt, "\"GD\" ends the segment"},
        {"GG1#GG", std::nullopt, std::nullopt, ""}, // segment 0 is read; the broken one is not chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        SwitchBody b = SwitchBody::Parse(c.body);
        EXPECT_EQ(b.refusal, c.refusal);
        if (b.Ok()) {
            // The last row's GG is expected to be 1, given here and not in the table.
            EXPECT_EQ(b.GG, c.body == std::string("GG1#GG") ? std::optional<int>(1) : c.gg);
            EXPECT_EQ(b.GD, c.gd);
        }
    }
}

class ServicesTest : public ::testing::Test {
protected:
    explicit ServicesTest(const char* replies = "{}")
    {
        // The parameter hides the member of the same name, hence this->replies. A reply text that
        // does not load is reported here and not as a puzzling timeout later.
        std::string error;
        EXPECT_TRUE(this->replies.Load(replies, error)) << error;
    }
    void Serve()
    {
        services = std::make_unique<StandInServices>(replies);
        server = std::make_unique<LoopbackServer>([this](httplib::Server& s) { services->Install(s); });
        // The four services all lead to the one local server, so its request list shows whatever
        // the policies ask.
        for (const char* name : {"ipLocation", "adSwitch", "dataCentre", "reporting"})
            engine::Services::Set(name, server->Url());
    }
    // Network answers arrive while the app steps, so a test waits by stepping until the condition
    // holds or the limit is reached; false means it gave up.
    bool Until(const std::function<bool()>& pred) { return StepUntilNetwork(app, pred, 10); }

    // Members are destroyed in reverse order, so the server stops before the services its routes
    // use and before the app.
    TestApp app;
    StandInReplies replies;
    std::unique_ptr<StandInServices> services;
    std::unique_ptr<LoopbackServer> server;
};

TEST_F(ServicesTest, TheSwitchValueComesFromTheServiceWithEscapedNames)
{
    replies.tarnSwitch = "GG2GD0#GG3GD1&1";
    Serve();
    auto* tarn = engine::GameObject::Create("AdMgr")->AddComponent<TarnAdLimit>();
    // The package name has a space and an ampersand and the channel name is Chinese. Unescaped,
    // the '&' would cut the first parameter short; the expected request has %20, %26 and the UTF-8
    // bytes in percent form.
    tarn->ConfigureSwitch(Released(), "{}", "com.x y&z", "华为");
    EXPECT_FALSE(tarn->CanShowBanner()); // before the answer: the initial value
    // The '&1' picks the second segment, so the values are 3 and 1; reading the first would give 2
    // and 0.
    ASSERT_TRUE(Until([] { return TarnAdLimit::getGGType == 3; }));
    EXPECT_EQ(TarnAdLimit::GD, 1);
    EXPECT_TRUE(tarn->CanShowTreasure());
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "请求返回: GG2GD0#GG3GD1&1"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "getGGType: 3"));
    EXPECT_EQ(services->Requests(),
              std::vector<std::string>{"/tools/TarnSwitch?VDM_PKG=com.x%20y%26z&Changle=%E5%8D%8E%E4%B8%BA"});

    auto* brio = engine::GameObject::Create("AdMgr")->AddComponent<BrioAdLimit>();
    brio->ConfigureSwitch(Released(), "{}", "p", "c");
    ASSERT_TRUE(Until([] { return BrioAdLimit::getGGType == 3; }));
    // Tarn's request is already in the list, so only the newest entry is compared.
    EXPECT_EQ(services->Requests().back(), "/api/index/params?pkm=p&canshu=c&url=new&yys=yd");
}

class FailingSwitch : public ServicesTest {
protected:
    // The route's replies are used up one per request: an error status, then a body that names a
    // segment it does not have, then a dropped connection.
    FailingSwitch()
        : ServicesTest(R"({"routes": {"/tools/TarnSwitch": [{"status": 500}, {"body": "GG2GD0&1"}, {"drop": true}]}})")
    {
    }
};

TEST_F(FailingSwitch, AFailedOrMalformedAnswerKeepsTheInitialValue)
{
    Serve();
    // The order follows the scripted replies, so the first and the third text are the same
    // although their causes differ.
    const char* expected[] = {"请求错误: ", "is refused: segment 1 is outside the 1 segments", "请求错误: "};
    for (const char* text : expected) {
        SCOPED_TRACE(text);
        // A new policy is made for each reply because configuring it sends one request.
        auto* tarn = engine::GameObject::Create("AdMgr")->AddComponent<TarnAdLimit>();
        tarn->ConfigureSwitch(Released(), "{}", "p", "c");
        ASSERT_TRUE(Until([&] { return app.log().Contains(text); }));
        EXPECT_EQ(TarnAdLimit::getGGType, 1);
        // The same error text is awaited twice. An old line left in the log would end the third
        // wait before its answer came.
        app.log().Clear();
    }
}

class Location : public ServicesTest {
protected:
    explicit Location(const char* replies = "{}") : ServicesTest(replies) {}
    // Configures a policy with the place rule on and the given list; in the tests that call it,
    // this is what sets the lookup going.
    NomalADLimit* Start(AdLocal list)
    {
        AdLimitPara para = Released();
        para.LimitLocationOpen = true;
        para.LimitLocationType = list;
        return Policy<NomalADLimit>(para);
    }
};

TEST_F(Location, AListedPlaceInTheAnswerRefusesAndAnUnlistedOneAllows)
{
    struct Case {
        AdLocal list;
        const char* body;
        bool limited;
    };
    // The lists differ in reach: 长沙市 passes with the first list and is refused once the partial
    // one is added. The largest list refuses 佛山市 but still lets 大理市 through.
    const Case cases[] = {
        {AdLocal::少量地区屏蔽, R"({"pro":"广东省","city":"深圳市"})", true},
        {AdLocal::少量地区屏蔽, R"({"pro":"湖南省","city":"长沙市"})", false},
        {AdLocal::少量地区屏蔽加部分屏蔽, R"({"pro":"湖南省","city":"长沙市"})", true},
        {AdLocal::大量地区屏蔽, R"({"pro":"广东省","city":"佛山市"})", true},
        {AdLocal::大量地区屏蔽, R"({"pro":"云南省","city":"大理市"})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        replies.location = c.body;
        Serve();
        // The lookup result is static and would outlive the policy. Without this reset the second
        // row would find isAdInit already true and judge the first row's place.
        AdLimit::isAdInit = AdLimit::isLimitLocation = false;
        AdLimit::ResetLookup();
        auto* policy = Start(c.list);
        EXPECT_TRUE(AdLimit::IsLimitLocation()); // unknown yet: refused
        ASSERT_TRUE(Until([] { return AdLimit::isAdInit; }));
        EXPECT_EQ(AdLimit::IsLimitLocation(), c.limited);
        // The location is the only rule switched on besides the release date, so the banner answer
        // is simply its opposite.
        EXPECT_EQ(policy->CanShowBanner(), !c.limited);
    }
}

class FlakyLocation : public Location {
protected:
    // Three failures are scripted, and the empty fourth entry gives the ordinary location reply.
    // That reply is plain text and not JSON, yet the place in it must still be found.
    FlakyLocation()
        : Location(R"({"location": "city 北京市",
                       "routes": {"/getIp": [{"status": 503}, {"drop": true}, {"delayMs": 1500}, {}]}})")
    {
    }
};

TEST_F(FlakyLocation, ALookupThatFailsOrHangsIsAskedAgainLaterAndRefusesMeanwhile)
{
    // Half a second is shorter than the scripted delay of 1500 ms, so the third reply counts as no
    // answer.
    engine::Services::SetTimeoutSeconds(0.5);
    Serve();
    Start(AdLocal::少量地区屏蔽);
    for (size_t failures = 1; failures <= 3; ++failures) { // an error status, a dropped answer, no answer in time
        ASSERT_TRUE(Until([&] { return app.log().Contains(LogLevel::Error, "location lookup at"); }));
        EXPECT_EQ(services->Requests().size(), failures);
        // The wait doubles with each failure: 5 << 0, 5 << 1 and 5 << 2 give 5, 10 and 20 s.
        EXPECT_TRUE(app.log().Contains(LogLevel::Error, "retrying in " + std::to_string(5 << (failures - 1)) + " s"));
        EXPECT_TRUE(AdLimit::IsLimitLocation());
        EXPECT_FALSE(AdLimit::isAdInit);
        // Clearing lets the next wait end only on the next failure, not on the line just checked.
        app.log().Clear();
    }
    ASSERT_TRUE(Until([] { return AdLimit::isAdInit; }));
    // 北京市 is on the list, so the player stays refused, but now because of the answer and no longer
    // because it is unknown.
    EXPECT_TRUE(AdLimit::isLimitLocation);
    EXPECT_EQ(services->Requests().size(), 4u);
}

TEST_F(Location, WhereThePlayerIsIsAskedOnlyOnceTheAdsStartAfterTheirAgreement)
{
    Serve();
    auto param = std::make_shared<AdParamScriptObject>();
    param->adParams[0].adLimitPara = Released();
    param->adParams[0].adLimitPara.LimitLocationOpen = true;
    auto mgr = AdMgr::Instance(); // the ad manager waits for the agreement
    // The parameters are set on the waiting manager, so they are in place when the agreement
    // starts the ads.
    mgr->adParamSO = param;
    // Two seconds of steps give a lookup sent too early the time to reach the server and show in
    // its list.
    app.StepSeconds(2);
    EXPECT_TRUE(services->Requests().empty());
    EXPECT_FALSE(mgr->CanShowTreasure());
    AdMgr::StartAfterConsent();
    ASSERT_TRUE(Until([] { return AdLimit::isAdInit; }));
    // The whole list is compared, so a second lookup or a request to another service would fail
    // here.
    EXPECT_EQ(services->Requests(), std::vector<std::string>{"/getIp"});
    EXPECT_STREQ(AdMgr::Instance()->CurLimit()->TypeName(), "NomalADLimit");
}

} // namespace
