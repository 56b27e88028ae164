// Numbers from outside that the game would once take without a word, or convert past their range:
// each is reported naming its file and field and replaced by a value the game can play with. And a
// file full of alike faults gives a handful of lines and a count, not one line per entry.
#include "tests/support/TestApp.h"

#include "engine/android/backend/SimulatedAndroidSide.h"
#include "engine/android/backend/StandInVideoScreen.h"
#include "engine/content/Resources.h"
#include "engine/core/ComplaintCounter.h"
#include "engine/net/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/level/EnemyConfigSO.h"
#include "game/publishing/ads/limit/SelectedDatesScriptObject.h"
#include "game/publishing/entry/GameEntry.h"
#include "game/publishing/entry/PlatformMessage.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace engine;
using QZR::GameEntry;
using QZR::PlatformMessage;
namespace fs = std::filesystem;

namespace {

// Creates the parent folders first, because a stream opened on Data/Size.json in a fresh temporary
// folder would fail without Data. The temporary stream closes at the end of its statement, so the
// text is on disk before a caller loads it.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

// Feeds in all the bad inputs first, then checks them from one table: the log line each must leave
// and the value now in use. The app has to exist before the loads, since its log is what the table
// is compared with.
TEST(OutsideValues, EachIsReportedByFileAndFieldAndReplacedByASoundValue)
{
    TestApp app;
    fs::path dir = TestApp::MakeTempDir();
    // Level 2 falls back to 1.5, the value level 1 has here, so the blade table stays usable.
    Write(dir / "Data/Size.json", R"({"type": "AttributeConfigSO", "maxLevel": 2, "attributeConfigs": [
        {"level": 1, "attributeValue": 1.5, "cost": 0}, {"level": 2, "attributeValue": 1e30, "cost": 10}]})");
    Write(dir / "Data/Fast.json", R"({"type": "EnemyConfigSO", "maxHealth": 10, "enemyType": "Ranged",
        "moveSpeed": 1e30, "attackCooldown": 0})");
    // 1e39 is a valid double but lies above the largest float, about 3.4e38, so it is caught at
    // the conversion. The 1e30 above fits a float and is caught only by the field's own range.
    Write(dir / "Data/Huge.json", R"({"type": "EnemyConfigSO", "maxHealth": 1e39})");
    // Two impossible dates, then a real one. The real one moves up to index 0 after loading, while
    // the complaints keep the positions in the file, [0] and [1].
    Write(dir / "Data/Dates.json", R"({"type": "SelectedDatesScriptObject", "selectedDates": [
        {"date": {"year": 2025, "month": 13, "day": 1}, "dateTime": "2025-13-01", "type": 1},
        {"date": {"year": 2025, "month": 4, "day": 31}, "dateTime": "2025-04-31", "type": 1},
        {"date": {"year": 2025, "month": 5, "day": 1, "hour": 0}, "dateTime": "2025-05-01", "type": 2}]})");
    // A positive number, so a check for zero or less would let it through; only a lower bound
    // stops it.
    Write(dir / "services.json", R"({"timeoutSeconds": 1e-300})");
    Resources::SetRoot(dir.string());
    auto size = Resources::Load<AttributeConfigSO>("Data/Size");
    auto fast = Resources::Load<EnemyConfigSO>("Data/Fast");
    auto huge = Resources::Load<EnemyConfigSO>("Data/Huge");
    auto dates = Resources::Load<SelectedDatesScriptObject>("Data/Dates");
    // Restored before the assertions: a failed ASSERT leaves the test at once, and later tests
    // would otherwise look for assets in this temporary folder.
    Resources::SetRoot(Resources::DefaultRoot());
    ASSERT_TRUE(size && fast && huge && dates);
    ASSERT_TRUE(Services::Load((dir / "services.json").string()));

    // A coin row holding NULL, and a peer that asks for a video of 1e308 seconds.
    PlayerPrefs::Close();
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(sqlite3_open((app.dataDir() + "/prefs.db").c_str(), &h), SQLITE_OK);
        // Written with plain SQL while the store is closed, so the row is met when the store opens
        // again. OR REPLACE makes it work whether or not a Coin row exists.
        sqlite3_exec(h, "INSERT OR REPLACE INTO prefs VALUES ('Coin', 0, NULL, NULL, NULL)", nullptr, nullptr, nullptr);
        sqlite3_close(h);
    }
    ASSERT_TRUE(PlayerPrefs::Open(app.dataDir()));
    // 1e308 is finite but far beyond any integer, and converting it unclamped would be undefined
    // behaviour. The second argument is the name the complaint starts with.
    auto peer = SimulatedAndroidSide::FromJson(
        R"({"channel": 1, "replies": {"105": {"code": 1, "delay": 1e308, "video": true, "screen": true, "seconds": 1e308}}})",
        "peer.json");
    ASSERT_TRUE(peer);
    // The read still has to succeed: one bad channel is replaced without rejecting the other
    // fields.
    bool channelRead = GameEntry::ReadPlatformInfo(R"({"mServertype": "s", "mChannel": 99, "mCompany": "c", "mQQ": "q"})");

    struct Case {
        const char* value;
        const char* line;
        std::function<bool()> holds;
    };
    // The checks capture the locals above by reference and run while those are still alive. The
    // 31st of April has no check of its own, because the month 13 row already requires that just
    // one date is left.
    const Case cases[] = {
        {"channel 99", "GameEntry: platform information: \"mChannel\" 99 is not a channel (0 to 6); using the editor channel 0",
         [&] { return channelRead && PlatformMessage::mChannel == PlatformMessage::PLATFORM_EDITOR; }},
        {"timeoutSeconds 1e-300", "services.json: \"timeoutSeconds\" 1e-300 is below the shortest wait of 1 s; using that",
         [] { return Services::TimeoutSeconds() == Services::MIN_TIMEOUT_SECONDS; }},
        {"size 1e30", "Data/Size.json: field \"attributeConfigs[1].attributeValue\": a value of 1e+30 is beyond 1000; using 1.500000",
         [&] { return size->ValueAtLevel(2) == 1.5f; }},
        {"moveSpeed 1e30", "Data/Fast.json: field \"moveSpeed\": a speed of 1e+30 is not 0..50; using 50", [&] { return fast->moveSpeed == EnemyConfigSO::MAX_MOVE_SPEED; }},
        {"attackCooldown 0", "Data/Fast.json: field \"attackCooldown\": a cooldown of 0 s is not 0.5..600 s; using 0.5 s",
         [&] { return fast->attackCooldown == EnemyConfigSO::MIN_ATTACK_COOLDOWN; }},
        {"a number beyond a float", "Data/Huge.json: field \"maxHealth\": number 1e+39 is beyond the range of a float",
         [&] { return huge->maxHealth == EnemyConfigSO::DEFAULT_HEALTH; }},
        {"month 13", "Data/Dates.json: field \"selectedDates[0].date.month\": a month of 13 is not 1..12; the date is left out",
         [&] { return dates->selectedDates.size() == 1 && dates->selectedDates[0].dateTime == "2025-05-01"; }},
        {"the 31st of April", "Data/Dates.json: field \"selectedDates[1].date.day\": a day of 31 is not 1..30; the date is left out",
         [] { return true; }},
        {"a Coin of NULL", "Preference \"Coin\" holds no value (NULL); reading it as absent",
         [] { return !PlayerPrefs::HasKey("Coin") && PlayerPrefs::GetInt("Coin", 7) == 7; }},
        {"seconds 1e308 from a peer", "peer.json: reply 105: \"seconds\" above 3600 s, 3600 s used",
         [&] { return peer->replies[105].seconds == 3600 && peer->replies[105].delay == 3600; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Counted before holds() runs, so the complaint must come when the value is taken in, not
        // when it is first read back. Exactly one: 0 means it passed in silence, 2 that it was
        // reported twice.
        EXPECT_EQ(app.log().Count(c.line), 1) << c.line;
        EXPECT_TRUE(c.holds());
    }

    // Whatever a side sends, the stand-in screen counts down in range.
    StandInVideoScreen* screen = StandInVideoScreen::Show(1, 105, 1e308);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->duration, StandInVideoScreen::MAX_SECONDS);
    app.Step(3);
    // NaN compares false with every number, so it can slip through a clamp made of plain
    // comparisons; here it must end as 0.
    EXPECT_EQ(StandInVideoScreen::Show(2, 105, std::nan(""))->duration, 0);
    app.Step(2);
    // The service settings are shared by the whole process, so the 1 s timeout would otherwise
    // carry over into later tests.
    Services::Load(Resources::DefaultRoot() + "/Settings/Services.json");
    // Drops the assets loaded from the temporary folder, so a later load cannot be given them from
    // the cache.
    Resources::ClearCache();
    fs::remove_all(dir);
}

// 100,000 special dates, each with fields the asset does not know: a handful of lines per kind of
// complaint and one with the count, instead of a line per entry.
TEST(OutsideValues, AFloodOfAlikeFaultsInOneFileGivesAHandfulOfLinesAndACount)
{
    TestApp app;
    fs::path dir = TestApp::MakeTempDir();
    std::string text = R"({"type": "SelectedDatesScriptObject", "selectedDates": [)";
    const int n = 100000;
    // Each entry draws three complaints: the unknown "colour" and "when", and month 13. That makes
    // 300,000 for the file if none were held back.
    for (int i = 0; i < n; ++i)
        text += std::string(i ? "," : "") + R"({"date": {"year": 2025, "month": 13, "day": 1, "colour": 3}, "when": 1, "type": 1})";
    text += "]}";
    Write(dir / "Data/ManyDates.json", text);
    Resources::SetRoot(dir.string());
    // Started just before the load, so the total below counts the load's lines and not those of
    // the app's start.
    LogCapture log;
    auto dates = Resources::Load<SelectedDatesScriptObject>("Data/ManyDates");
    Resources::SetRoot(Resources::DefaultRoot());
    ASSERT_TRUE(dates);
    // Every entry has month 13, so not one date may survive, including those whose complaints were
    // not printed.
    EXPECT_TRUE(dates->selectedDates.empty());
    // Three kinds (two unknown fields and the month), each: five lines and the count.
    EXPECT_LE(log.Entries().size(), 3u * (ComplaintCounter::SHOWN + 1));
    EXPECT_EQ(log.Count("Data/ManyDates.json: field \"selectedDates[7].when\": unknown field (ignored)"), 0);
    // With five lines shown per kind, entries 0 to 4 are named and 4 is the last; entry 7 above
    // must be silent.
    EXPECT_EQ(log.Count("Data/ManyDates.json: field \"selectedDates[4].when\": unknown field (ignored)"), 1);
    // 100,000 less the 5 shown gives 99,995. The index appears as #, which is what makes
    // complaints about different entries one kind. The raw strings need the x delimiter because
    // the text itself holds a bracket followed by a quote.
    EXPECT_EQ(log.Count(R"x(Data/ManyDates.json: 99995 more complaints like "Data/ManyDates.json: field "selectedDates[#].when": )x"
                        R"x(unknown field (ignored)" (100000 in all))x"),
              1);
    // Numbers in the message become # as well as the index: "a month of 13 is not 1..12" is
    // counted as "a month of # is not #..#".
    EXPECT_EQ(log.Count(R"x(99995 more complaints like "Data/ManyDates.json: field "selectedDates[#].date.month": a month of # )x"
                        R"x(is not #..#; the date is left out" (100000 in all))x"),
              1);
    std::printf("100,000 dates with two unknown fields and a month of 13 each: %zu lines\n", log.Entries().size());
    Resources::ClearCache();
    fs::remove_all(dir);
}
