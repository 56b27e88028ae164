// The ad parameter asset: the built-in "广告参数SO" with its start-panel texts, and a record index
// outside the list that is reported instead of read past the end.
#include "engine/content/Resources.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace QZR;
using engine::LogLevel;
using engine::Resources;

// Loads the ad parameter asset and reads its current record through GetAdParam. Two tests point
// Resources at the app's data directory for a single load and put the old root back straight after
// it, before an ASSERT can leave the test with the wrong root. A missing asset gives null, while a
// bad record index still gives a usable record.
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
    for (const auto& e : app.log().Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

TEST(AdParam, NewRecordHasTheDesignDefaults)
{
    // Built directly, without Resources, so the values checked are the defaults of the types
    // themselves, including the single record the list starts with.
    AdParamScriptObject so;
    ASSERT_EQ(so.adParams.size(), 1u);
    const AdFrame::AdParam& p = so.GetAdParam();
    EXPECT_EQ(p.platform, AdFrame::Platform::VivoRpk);
    EXPECT_EQ(p.BannerId, "BannerId");
    EXPECT_EQ(p.ADLimitType, AdFrame::AdLimitType::NormalBlock);
    EXPECT_EQ(p.startAllData.age, Age::Age_12);
    EXPECT_FALSE(p.startAllData.usingTextArea);
}

TEST(AdParam, IndexOutsideTheRecordsIsReportedAndTheFirstUsed)
{
    TestApp app;
    std::string root = Resources::Root();
    {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the load opens it. With two records only 0 and 1 are valid, which puts
        // index 5 past the end.
        std::ofstream(app.dataDir() + "/广告参数SO.json")
            << R"({"type": "AdParamScriptObject", "currentParamIndex": 5,
                   "adParams": [{"projectName": "first", "startAllData": {"age": "Age_16"}}, {"projectName": "second"}]})";
    }
    Resources::SetRoot(app.dataDir());
    auto so = AdParamScriptObject::LoadBuiltIn();
    Resources::SetRoot(root);
    ASSERT_NE(so, nullptr);
    EXPECT_EQ(so->GetAdParam().projectName, "first");
    EXPECT_EQ(so->GetAdParam().startAllData.age, Age::Age_16);
    EXPECT_TRUE(app.log().Contains("currentParamIndex 5 outside the 2 records"));
}

TEST(AdParam, MissingAssetIsLogged)
{
    TestApp app;
    std::string root = Resources::Root();
    Resources::SetRoot(app.dataDir());
    auto so = AdParamScriptObject::LoadBuiltIn();
    Resources::SetRoot(root);
    EXPECT_EQ(so, nullptr);
    EXPECT_TRUE(app.log().Contains("广告参数SO没找到"));
}
