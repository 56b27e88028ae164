// The ad parameter asset: the built-in "广告参数SO" with its start-panel texts, and the broken
// assets (no record, an index outside the records, an unknown platform) that turn the ads off.
#include "engine/content/Resources.h"
#include "engine/net/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/TextLimit.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "game/publishing/ads/AdSdk.h"
#include "game/publishing/ads/limit/AdLimit.h"
#include "game/publishing/report/GameBehaviorMgr.h"
#include "tests/support/AdChain.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include "StandInServices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace QZR;
using engine::GameObject;
using engine::LogLevel;
using engine::PlayerPrefs;
using engine::Resources;
using engine::Services;

// Loads the asset that ships with the build, not a file made by the test, so an edit to that asset
// can fail here. The age must match exactly, while the three texts only have to be non-empty.
TEST(AdParam, BuiltInAssetCarriesTheStartPanelTexts)
{
    TestApp app;
    auto so = AdParamScriptObject::LoadBuiltIn();
    ASSERT_NE(so, nullptr);
    const AdFrame::AdParam& p = so->GetAdParam();
    EXPECT_EQ(p.startAllData.age, Age::Age_12);
    EXPECT_FALSE(p.startAllData.company.empty());
    EXPECT_FALSE(p.startAllData.accession.empty());
    EXPECT_FALSE(p.startAllData.YSCompany.empty());
    EXPECT_EQ(p.packType, AdFrame::PackType::正常包);
    // Goes through the whole log of this app, so a load that returns an object but reports an
    // error on the way fails as well, with the message shown.
    for (const auto& e : app.log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

// A default-constructed object already holds one record, which lets GetAdParam work before
// anything is loaded. The size is asserted first because the checks below read that record.
TEST(AdParam, NewRecordHasTheDesignDefaults)
{
    AdParamScriptObject so;
    ASSERT_EQ(so.adParams.size(), 1u);
    const AdFrame::AdParam& p = so.GetAdParam();
    EXPECT_EQ(p.platform, AdFrame::Platform::VivoRpk);
    EXPECT_EQ(p.BannerId, "BannerId");
    EXPECT_EQ(p.ADLimitType, AdFrame::AdLimitType::NormalBlock);
    EXPECT_EQ(p.startAllData.age, Age::Age_12);
    EXPECT_FALSE(p.startAllData.usingTextArea);
}

// A broken parameter asset names its file and field once, and the ad manager, the ad-limit policy
// and behaviour reporting stay off: no message to the Android side, no request to the services,
// no stored key, no reward, however often the ads are asked for afterwards.
TEST(AdParam, ABrokenAssetIsLoggedOnceAndTurnsTheAdsAndTheReportingOff)
{
    struct Case {
        const char* name;
        const char* asset; // the "广告参数SO.json" of the build
        const char* field; // named in the log
    };
    // The text stops inside the second record, before its closing brace. An asset either closes it
    // at once with "}]}" or first appends another "platform" key to that record.
    const char* two = R"("adParams": [{"projectName": "first", "platform": "VivoRpk", "PuryingPackName": "com.other.build",
                                       "startAllData": {"company": "another build's company"}},
                                      {"projectName": "second", "platform": "OppoApk")";
    // There are two records, so 0 and 1 are the valid indexes. 5 lies past the end and -1 below
    // the start, and both must be reported under currentParamIndex.
    const std::string outside = std::string(R"({"type": "AdParamScriptObject", "currentParamIndex": 5, )") + two + "}]}";
    const std::string negative = std::string(R"({"type": "AdParamScriptObject", "currentParamIndex": -1, )") + two + "}]}";
    // The index is valid here, so the platform is what fails. The second record now holds
    // "platform" twice, OppoApk and then VivoMini, and the expected error on adParams[1].platform
    // relies on the later value being the one that is read.
    const std::string unknownName =
        std::string(R"({"type": "AdParamScriptObject", "currentParamIndex": 1, )") + two + R"(, "platform": "VivoMini"}]})";
    const std::string unknownNumber =
        std::string(R"({"type": "AdParamScriptObject", "currentParamIndex": 1, )") + two + R"(, "platform": 11}]})";
    // The table keeps bare pointers into the strings built above, so those strings must outlive
    // the loop.
    const Case cases[] = {
        {"index past the records", outside.c_str(), "currentParamIndex"},
        {"negative index", negative.c_str(), "currentParamIndex"},
        {"no record", R"({"type": "AdParamScriptObject", "currentParamIndex": 0, "adParams": []})", "adParams"},
        {"unknown platform name", unknownName.c_str(), "adParams[1].platform"},
        {"unknown platform number", unknownNumber.c_str(), "adParams[1].platform"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh app for each case gives it its own log, which the count of exactly one line
        // below depends on.
        TestApp app;
        std::string root = Resources::Root();
        std::string dir = app.dataDir() + "/assets";
        std::filesystem::create_directories(dir);
        // The stream is a temporary that closes at the end of the statement, so the asset is fully
        // written before it is loaded.
        std::ofstream(dir + "/广告参数SO.json") << c.asset;
        Resources::SetRoot(dir);
        auto so = AdParamScriptObject::LoadBuiltIn();
        // The root is put back before the assertion, because a failed ASSERT leaves the test at
        // once and would leave later tests with the wrong root.
        Resources::SetRoot(root);
        // A broken asset still gives an object, unlike a missing one, which gives null. The ad
        // manager therefore has to refuse the record itself.
        ASSERT_NE(so, nullptr);

        StandInReplies replies;
        std::string error;
        ASSERT_TRUE(replies.Load("{}", error)) << error;
        StandInServices services(replies);
        LoopbackServer server([&](httplib::Server& s) { services.Install(s); });
        // These four service names lead to the loopback server, so a request sent to one of them
        // by mistake shows up in services.Requests().
        for (const char* name : {"ipLocation", "adSwitch", "dataCentre", "reporting"}) Services::Set(name, server.Url());
        // The peer is told to answer message 205 with code 1, so an ad request that slipped
        // through would meet a willing Android side and not go unnoticed for lack of a reply.
        auto& peer = ads::StartFramework(R"({"channel": 2, "serverType": "public_server", "replies": {"205": {"code": 1}}})");
        GameObject* go = GameObject::Create("AdMgr");
        // The object is inactive while the component is added, so adParamSO is already set when
        // the object becomes active.
        go->SetActive(false);
        go->AddComponent<AdMgr>()->adParamSO = so;
        go->SetActive(true);
        GameObject::Create("GameBehaviorMgr")->AddComponent<QZR::GameBehaviorMgr>();
        AdMgr::StartAfterConsent();
        // Asks for the ads three times with a second in between, to show that repeated calls
        // neither write the log line again nor start anything late.
        for (int i = 0; i < 3; ++i) {
            auto mgr = AdMgr::Instance();
            mgr->ShowReward(ads::CoinsOffer());
            mgr->ShowBanner();
            mgr->ShowNative(NativeType::Other, false);
            EXPECT_FALSE(mgr->CanShowTreasure());
            app.StepSeconds(1);
        }
        // Gives outstanding reports the chance to arrive before the checks, so that "nothing was
        // paid" is not just a matter of looking too early.
        ads::DeliverReports(app);

        int lines = 0;
        for (const auto& e : app.log().Entries())
            if (e.text.find("stay off") != std::string::npos) {
                // Counts the lines with "stay off" and checks each as it is found. For the unknown
                // platform cases the text must contain 广告参数SO.json: field "adParams[1].platform".
                ++lines;
                EXPECT_EQ(e.level, LogLevel::Error);
                EXPECT_NE(e.text.find(std::string("广告参数SO.json: field \"") + c.field + "\""), std::string::npos) << e.text;
            }
        EXPECT_EQ(lines, 1);
        EXPECT_FALSE(AdMgr::Instance()->hasInit);
        EXPECT_FALSE(AdMgr::Instance()->CurSDK());
        EXPECT_FALSE(AdMgr::Instance()->CurLimit());
        EXPECT_FALSE(ads::AnyPaid());
        EXPECT_TRUE(peer.SentMessages().empty());
        EXPECT_TRUE(services.Requests().empty());
        // None of these keys may exist, so a manager or a report that starts and saves even one of
        // them fails the test.
        for (const char* key : {"PrivacyWnd", "user_uuid", "behavior_data", "ismailiang", "is_active", "game_time"})
            EXPECT_FALSE(PlayerPrefs::HasKey(key)) << key;
        // The start panels read no other build's texts either.
        if (std::string(c.field) != "adParams[1].platform") EXPECT_TRUE(so->GetAdParam().startAllData.company.empty());
    }
}

// With no asset under the root the load returns null and logs it, where a broken asset returns an
// object.
TEST(AdParam, MissingAssetIsLogged)
{
    TestApp app;
    std::string root = Resources::Root();
    // The app's data directory serves as a root in which this test has put no asset.
    Resources::SetRoot(app.dataDir());
    auto so = AdParamScriptObject::LoadBuiltIn();
    Resources::SetRoot(root);
    EXPECT_EQ(so, nullptr);
    EXPECT_TRUE(app.log().Contains("广告参数SO没找到"));
}

TEST(AdParam, StartPanelTextsTooLongForAFrameAreCutWithTheirField)
{
    // A megabyte where a company's name belongs, and a privacy text four times a label's limit.
    std::string mib;
    while (mib.size() < (1u << 20)) mib += "公司";
    // Plain one-byte letters, so this text can be cut at any byte, unlike the company names, whose
    // characters take three bytes each in UTF-8.
    std::string page(4 * engine::TextLimit::LABEL_BYTES, 'x');
    TestApp app;
    std::string root = Resources::Root();
    std::string dir = app.dataDir() + "/assets";
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/广告参数SO.json")
        << R"({"type": "AdParamScriptObject", "currentParamIndex": 0, "adParams": [{"platform": "VivoRpk", "startAllData": {)"
        << R"("company": ")" << mib << R"(", "YSCompany": ")" << mib << R"(", "YSCompanyTextArea": ")" << page
        << R"(", "accession": "沪ICP备00000000号"}}]})";
    Resources::SetRoot(dir);
    auto so = AdParamScriptObject::LoadBuiltIn();
    Resources::SetRoot(root);
    ASSERT_NE(so, nullptr);
    const StartAllData& s = so->GetAdParam().startAllData;
    // The two strings are held by reference, so the loaded object and the long source texts must
    // stay alive while the table is in use.
    struct Case {
        const char* field;
        const std::string& value;
        size_t limit;
        const std::string& from;
    };
    const Case cases[] = {
        {"company", s.company, engine::TextLimit::NAME_BYTES, mib},
        {"YSCompany", s.YSCompany, engine::TextLimit::NAME_BYTES, mib},
        {"YSCompanyTextArea", s.YSCompanyTextArea, engine::TextLimit::LABEL_BYTES, page},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_LE(c.value.size(), c.limit);
        // A UTF-8 character has at most four bytes, so a cut that keeps characters whole loses at
        // most three bytes below the limit. With a limit of 100, for example, 33 three-byte
        // characters give 99 bytes, which is more than 96 and passes.
        EXPECT_GT(c.value.size(), c.limit - 4);
        // The result must be an exact prefix of the source: no broken character at the end and no
        // ellipsis added.
        EXPECT_EQ(c.from.compare(0, c.value.size(), c.value), 0);
        // The closing quote after the field name keeps YSCompany from also counting the line for
        // YSCompanyTextArea.
        EXPECT_EQ(app.log().Count(std::string("Text from 广告参数SO.json: field \"adParams[0].startAllData.") + c.field +
                                  "\" is cut to"),
                  1);
    }
    EXPECT_EQ(s.accession, "沪ICP备00000000号");
    // Three cuts in total, one for each long field, so the short accession text was not reported
    // as cut.
    EXPECT_EQ(app.log().Count("is cut to"), 3);
}
