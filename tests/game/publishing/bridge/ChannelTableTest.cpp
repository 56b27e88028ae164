// The channel table as the framework reads it: each row's component is published under its child
// and speaks the row's ids and log names, replies reach it by the row's range and events, and a
// channel without a class of its own is served by the generic component from its row alone.
#include "tests/game/publishing/bridge/Framework.h"

#include "engine/content/JsonValue.h"
#include "game/publishing/bridge/HONORSDKComponent.h"
#include "game/publishing/entry/ChannelTable.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

using namespace QZR;
using engine::LogLevel;

namespace {

TEST(ChannelTable, EveryRowsComponentIsPublishedAndSpeaksItsRowsIdsAndLogNames)
{
    TestApp app;
    auto& peer = UsePeer(R"({"channel": 1})");
    BuildFramework();
    for (const ChannelRow& row : ChannelTable::Rows()) {
        SCOPED_TRACE(row.prefix);
        EXPECT_EQ(ChannelTable::Of(row.number), &row);
        EXPECT_EQ(ChannelTable::OfMessage(row.base + 5), &row);
        auto component = GameEntry::Channel(row.number);
        if (!row.child) {
            EXPECT_FALSE(component); // HONOR has no child of the framework root
            continue;
        }
        ASSERT_TRUE(component);
        EXPECT_STREQ(component->TypeName(), row.component);
        EXPECT_EQ(component->Base(), row.base);
        component->CommonEvent(ChannelSDKComponent::EVENT_ADBANNER, "slot");
        EXPECT_EQ(peer.SentMessages().back().id, row.base + 3);
        EXPECT_EQ(peer.SentMessages().back().text, row.commonTakesText ? std::optional<std::string>("slot") : std::nullopt);
        EXPECT_TRUE(app.log().Contains(LogLevel::Info, std::string(row.prefix) + " " + row.prefix + "Common =>3"));
        // Every event of its range: a kept callback runs for the events the row lists, the others
        // are named in the channel's error.
        std::vector<int> ran;
        auto keep = [&ran](int e) { return [&ran, e](int) { ran.push_back(e); }; };
        component->ADInitCallback = keep(1);
        component->GameCenterCallback = keep(2);
        component->HWLoginCallback = keep(7);
        component->ADInsterVideoCallback = keep(8);
        std::vector<int> expected;
        for (int e = 1; e <= 12; ++e) {
            if (e == ChannelSDKComponent::EVENT_ADVIDEO) continue; // video reports go to the ad manager
            CommonSDKHelper::Dispatch(engine::JsonValue::Parse(
                "{\"iMsgId\": " + std::to_string(row.base + e) + ", \"iPararm1\": 1}"));
            if (row.Answers(e)) expected.push_back(e);
            else EXPECT_TRUE(app.log().Contains(LogLevel::Error, "PlatformMessage." + std::string(row.constantName) + " No EventId:" + std::to_string(e)));
        }
        EXPECT_EQ(ran, expected);
    }
    EXPECT_EQ(ChannelTable::Of(PlatformMessage::PLATFORM_EDITOR), nullptr);
    EXPECT_EQ(ChannelTable::OfMessage(99), nullptr);
    EXPECT_EQ(ChannelTable::OfMessage(-2), nullptr);
}

TEST(ChannelTable, TheGenericComponentServesAChannelFromItsRow)
{
    TestApp app;
    auto& peer = UsePeer(R"({"channel": 6})");
    auto* generic = engine::GameObject::Create("HONOR")->AddComponent<ChannelSDKComponent>();
    generic->channel = PlatformMessage::PLATFORM_HONOR;
    BuildFramework();
    generic->Login(std::nullopt, [](int) {});
    generic->CommonEvent(ChannelSDKComponent::EVENT_ADKAIPING, "");
    ASSERT_EQ(peer.SentMessages().size(), 2u);
    EXPECT_EQ(peer.SentMessages()[0].id, 607);
    EXPECT_EQ(peer.SentMessages()[1].id, 606);
    EXPECT_EQ(peer.SentMessages()[1].text, std::nullopt); // HONOR's common event sends no text
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "HONOR Login =>"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Info, "HONOR HONORCommon =>6"));
}

TEST(ChannelTable, AChildWhoseComponentServesAnotherChannelIsLoggedAndNotPublished)
{
    TestApp app;
    UsePeer(R"({"channel": 1})");
    engine::GameObject* root = engine::GameObject::Create("QZR");
    engine::GameObject::Create("CommonSDK", root->transform())->AddComponent<CommonSDKComponent>();
    engine::GameObject::Create("OPPOSDK", root->transform())->AddComponent<VIVOSDKComponent>();
    root->AddComponent<GameEntry>();
    EXPECT_FALSE(GameEntry::OPPOSDK());
    EXPECT_FALSE(GameEntry::Channel(PlatformMessage::PLATFORM_OPPO));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "GameEntry: the child \"OPPOSDK\" serves channel 2, not 1"));
}

} // namespace
