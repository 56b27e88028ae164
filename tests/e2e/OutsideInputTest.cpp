// Content and service input that is odd or hostile: each case gets one clear log line naming the
// file, field or service, a sound value in place of the bad one, and the game never crashes or
// runs on in an empty scene.
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include "engine/android/backend/SimulatedAndroidSide.h"
#include "engine/content/Instantiate.h"
#include "engine/content/JsonValue.h"
#include "engine/content/Resources.h"
#include "engine/content/SceneManager.h"
#include "engine/core/JsonDepth.h"
#include "engine/net/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/combat/WeaponDataSO.h"
#include "game/menus/UpgradeButtonUI.h"
#include "game/level/DataManager.h"
#include "game/level/EnemyConfigSO.h"
#include "game/level/LevelDataSO.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <filesystem>
#include <fstream>

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Parent folders are created first because an output stream does not make them. The stream is a
// temporary, so the file is flushed and closed when the statement ends and the next line of a test
// can load it. Binary mode keeps the bytes exactly as given.
void Write(const fs::path& file, const std::string& text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Nested(3) gives "[[[]]]": well-formed JSON at any depth, so when such a text is refused the
// depth is the only possible reason.
std::string Nested(int depth) { return std::string(size_t(depth), '[') + std::string(size_t(depth), ']'); }

// A resource folder with every built-in file except the ones a case replaces.
struct AssetsCopy {
    // Made before the constructor body runs, which fills it with links. The folder belongs to this
    // object and goes with it, so anything that reads from it must be finished first.
    fs::path root = TestApp::MakeTempDir();
    AssetsCopy()
    {
        // Top-level entries are linked whole, but Scenes becomes a real folder holding one link
        // per file. Were Scenes a link as well, replacing a scene would reach through it and
        // delete the built-in file.
        for (auto& e : fs::directory_iterator(Resources::DefaultRoot()))
            if (e.path().filename() != "Scenes") fs::create_directory_symlink(e.path(), root / e.path().filename());
        fs::create_directories(root / "Scenes");
        for (auto& e : fs::directory_iterator(fs::path(Resources::DefaultRoot()) / "Scenes"))
            fs::create_symlink(e.path(), root / "Scenes" / e.path().filename());
    }
    // remove_all deletes the links themselves and does not follow them, so the built-in resources
    // stay. The error_code form keeps a failed clean-up from throwing out of a destructor.
    ~AssetsCopy()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Puts the given text in place of one file, or leaves the file missing when text is null. The
    // file must lie in a real folder of the copy, as those in Scenes do; a folder that is still a
    // link has to be turned into a copy first.
    void Replace(const std::string& file, const std::string* text)
    {
        // Removing the link comes before writing, because opening it for output would follow it
        // and overwrite the built-in file.
        fs::remove(root / file);
        if (text) Write(root / file, *text);
    }
};

TEST(OutsideInput, DeepNestingIsRefusedEverywhereJsonIsRead)
{
    TestApp app;
    const std::string deep = R"({"levels": )" + Nested(100000) + "}";
    // The limit itself is still accepted; only a level beyond it is refused.
    EXPECT_TRUE(JsonNestingProblem(Nested(MAX_JSON_DEPTH)).empty());
    EXPECT_EQ(JsonNestingProblem("{\"a\":\n" + Nested(200) + "}"), "nesting deeper than 128 levels at line 2");
    // Brackets in strings and comments are no nesting.
    EXPECT_TRUE(JsonNestingProblem(R"({"s": "[[[[\"[[[[", /* [[[[ */ "t": 1} // [[[[)").empty());

    // Outside texts: a failure with its reason, nothing walked.
    JsonValue v = JsonValue::Parse(deep);
    // Parse reports a refusal through the value it returns: Valid() is false and Error() holds the
    // reason, so a caller has to ask before using the value.
    EXPECT_FALSE(v.Valid());
    EXPECT_EQ(v.Error(), "nesting deeper than 128 levels at line 1");

    // Content files, settings and the simulated Android side.
    fs::path dir = TestApp::MakeTempDir();
    Write(dir / "Data/Deep.json", R"({"type": "LevelDataSO", "levels": )" + Nested(100000) + "}");
    // The root is pointed at the temporary folder so that "Data/Deep" resolves to the file just
    // written. It is static state and outlives the test, so it has to be put back afterwards.
    Resources::SetRoot(dir.string());
    EXPECT_EQ(Resources::Load<LevelDataSO>("Data/Deep"), nullptr);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "Data/Deep.json: nesting deeper than 128 levels at line 1"));
    Resources::SetRoot(Resources::DefaultRoot());
    Resources::ClearCache();

    Write(dir / "services.json", R"({"services": )" + Nested(100000) + "}");
    EXPECT_FALSE(Services::Load((dir / "services.json").string()));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "services.json: nesting deeper than 128 levels"));
    // The second argument is only the name the log line gives to this text; the JSON itself is
    // passed in directly.
    EXPECT_EQ(SimulatedAndroidSide::FromJson(deep, "peer.json"), nullptr);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "Simulated Android side: peer.json: nesting deeper than 128 levels"));
    fs::remove_all(dir);
}

// 1e308 is a finite double, so it parses as a number, yet it is far outside what an integer count
// of seconds could hold. Both ways in are tried, the settings file and the setter, and both must
// end at the same maximum.
TEST(OutsideInput, AHugeServiceTimeoutIsClampedNotWrapped)
{
    TestApp app;
    fs::path dir = TestApp::MakeTempDir();
    Write(dir / "s.json", R"({"timeoutSeconds": 1e308})");
    // An excessive timeout is corrected with a warning and does not make the load fail.
    EXPECT_TRUE(Services::Load((dir / "s.json").string()));
    EXPECT_EQ(Services::TimeoutSeconds(), Services::MAX_TIMEOUT_SECONDS);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "\"timeoutSeconds\" 1e+308 is beyond the longest wait of 600 s"));
    Services::SetTimeoutSeconds(1e300);
    EXPECT_EQ(Services::TimeoutSeconds(), Services::MAX_TIMEOUT_SECONDS);
    fs::remove_all(dir);
}

// Out-of-range content: reported with file and field, and a value the game can play with.
TEST(OutsideInput, OutOfRangeContentIsReportedWithFileAndFieldAndMadeSound)
{
    TestApp app;
    fs::path dir = TestApp::MakeTempDir();
    // Each entry breaks a different rule. The second index 2 is a duplicate that also carries a
    // reward above the limit, and the last entry leaves out its time, which then counts as 0 and
    // is handled like the explicit 0 of the first.
    Write(dir / "Data/Levels.json", R"({"type": "LevelDataSO", "levels": [
        {"index": 1, "time": 0, "reward": 30},
        {"index": 2, "time": -5, "reward": -10},
        {"index": 2, "time": 40, "reward": 2147483647},
        {"index": 3, "reward": 5}]})");
    Write(dir / "Data/Enemy.json", R"({"type": "EnemyConfigSO", "maxHealth": -3})");
    Write(dir / "Data/Damage.json", R"({"type": "AttributeConfigSO", "maxLevel": 3, "attributeConfigs": [
        {"level": 1, "attributeValue": 0, "cost": 0},
        {"level": 2, "attributeValue": 15, "cost": -100},
        {"level": 3, "attributeValue": -1, "cost": 200}]})");
    Resources::SetRoot(dir.string());
    auto levels = Resources::Load<LevelDataSO>("Data/Levels");
    auto enemy = Resources::Load<EnemyConfigSO>("Data/Enemy");
    auto damage = Resources::Load<AttributeConfigSO>("Data/Damage");
    // The table below dereferences all three, so a failed load has to end the test here.
    ASSERT_TRUE(levels && enemy && damage);

    struct Case {
        const char* line;
        bool holds;
    };
    // The conditions are evaluated while this array is built, so all loading must come before it.
    // In the damage table, level 1 has no earlier value to fall back on and 0 becomes 1, while
    // level 3 takes the 15 of level 2 in place of -1. The cost of -100 stays as it is: raising it
    // to 0 would give the upgrade away, so the refusal is left to the purchase.
    const Case cases[] = {
        {"Data/Levels.json: field \"levels[0].time\": a time limit of 0.000000 s cannot be won; using 60 s", levels->levels[0].time == 60.f},
        {"Data/Levels.json: field \"levels[1].time\": a time limit of -5.000000 s cannot be won; using 60 s", levels->levels[1].time == 60.f},
        {"Data/Levels.json: field \"levels[1].reward\": a reward of -10 would take coins; using 0", levels->levels[1].reward == 0},
        {"Data/Levels.json: field \"levels[2].reward\": a reward of 2147483647 is beyond 1000000; using 1000000",
         levels->levels[2].reward == LevelDataSO::MAX_REWARD},
        {"Data/Levels.json: field \"levels[2].index\": level 2 appears more than once; the first entry is used",
         levels->GetLevelByIndex(2) == &levels->levels[1]},
        {"Data/Levels.json: field \"levels[3].time\": a time limit of 0.000000 s cannot be won", levels->levels[3].time == 60.f},
        {"Data/Enemy.json: field \"maxHealth\": a health of -3.000000 is not above 0; using 10", enemy->maxHealth == 10.f},
        {"Data/Damage.json: field \"attributeConfigs[0].attributeValue\": a value of 0.000000 is not above 0; using 1.000000",
         damage->ValueAtLevel(1) == 1.f},
        {"Data/Damage.json: field \"attributeConfigs[1].cost\": a price of -100 would pay the player; this upgrade is refused",
         damage->attributeConfigs[1].cost == -100},
        {"Data/Damage.json: field \"attributeConfigs[2].attributeValue\": a value of -1.000000 is not above 0; using 15.000000",
         damage->ValueAtLevel(3) == 15.f},
    };
    for (const Case& c : cases) {
        // A count of exactly one proves both that the problem is reported and that loading and the
        // lookups above do not report it twice.
        EXPECT_EQ(app.log().Count(c.line), 1) << c.line;
        EXPECT_TRUE(c.holds) << c.line;
    }
    Resources::SetRoot(Resources::DefaultRoot());
    Resources::ClearCache();
    fs::remove_all(dir);
}

// A negative price in content would pay the player: it is reported, and every way to pay it is refused.
TEST(OutsideInput, ANegativePriceIsNeverPaidOut)
{
    TestApp app;
    fs::path dir = TestApp::MakeTempDir();
    Write(dir / "Data/Weapons.json", R"({"type": "WeaponDataSO", "weapons": [
        {"id": 1, "name": "a", "unlockType": "Coin", "unlockCost": 0},
        {"id": 2, "name": "b", "unlockType": "Coin", "unlockCost": -1000}]})");
    Write(dir / "Data/Damage.json", R"({"type": "AttributeConfigSO", "maxLevel": 3, "attributeConfigs": [
        {"level": 1, "attributeValue": 1, "cost": 0},
        {"level": 2, "attributeValue": 2, "cost": -5},
        {"level": 3, "attributeValue": 3, "cost": 10}]})");
    Resources::SetRoot(dir.string());
    auto weapons = Resources::Load<WeaponDataSO>("Data/Weapons");
    auto damage = Resources::Load<AttributeConfigSO>("Data/Damage");
    // The root can go back already: both assets are loaded, and the rest of the test works on
    // those objects.
    Resources::SetRoot(Resources::DefaultRoot());
    ASSERT_TRUE(weapons && damage);
    auto* store = GameObject::Create("DataManager")->AddComponent<DataManager>();
    // 500 coins would cover any ordinary price here, so a refusal cannot come from a lack of
    // money. Subtracting a negative price would show at once: -1000 would make 1500, -5 would make
    // 505 and -7 would make 507.
    store->AddCoin(500);
    auto* button = GameObject::Create("Upgrade")->AddComponent<UpgradeButtonUI>();
    button->attributeConfigSO = damage;
    // At level 1 the next upgrade is level 2, the entry priced at -5.
    store->SetWeaponDamageLevel(1);

    // Both steps are functions so that they run inside the loop. A plain bool for the outcome
    // would be read while the table is built, before anything was bought.
    struct Case {
        const char* what;
        const char* line;
        std::function<void()> buy;
        std::function<bool()> bought;
    };
    // The last case hands a price straight to the store with no goods behind it, so its outcome is
    // fixed at false and the unchanged balance is the real check.
    const Case cases[] = {
        {"a weapon's price", "Data/Weapons.json: field \"weapons[1].unlockCost\": a price of -1000 would pay the player; weapon 2 is not sold",
         [&] { EXPECT_FALSE(weapons->UnlockWeapon(2)); }, [&] { return store->IsWeaponUnlocked(2); }},
        {"an upgrade's price",
         "Data/Damage.json: field \"attributeConfigs[1].cost\": a price of -5 would pay the player; this upgrade is refused",
         [&] { button->OnUpgradeClick(); }, [&] { return store->GetWeaponDamageLevel() != 1; }},
        {"a price handed to the store", "DataManager: a price of -7 is refused: it would pay the player",
         [&] { EXPECT_FALSE(store->SpendCoin(-7)); }, [] { return false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.buy();
        EXPECT_FALSE(c.bought());
        EXPECT_EQ(store->Coin(), 500);
        // The stored balance is checked besides the one in memory. The default of -1 tells a key
        // that was never written from a balance of 500.
        EXPECT_EQ(PlayerPrefs::GetInt(DataManager::COIN_KEY, -1), 500);
        EXPECT_EQ(app.log().Count(c.line), 1) << c.line;
    }
    Resources::ClearCache();
    fs::remove_all(dir);
}

TEST(OutsideInput, TheBalanceStopsAtItsRangeInsteadOfWrapping)
{
    TestApp app;
    auto* d = GameObject::Create("DataManager")->AddComponent<DataManager>();
    // INT_MAX - 5 is 2147483642, and 1000 more makes 2147484642. The warning quotes that full sum,
    // so it must be formed in a type wider than 32 bits before it is limited.
    d->AddCoin(INT_MAX - 5);
    d->AddCoin(1000);
    EXPECT_EQ(d->Coin(), INT_MAX);
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "DataManager: a coin balance of 2147484642 is beyond 32 bits; keeping 2147483647"));
    // Spending still works from the limit: 2147483647 less 7 leaves 2147483640.
    EXPECT_TRUE(d->SpendCoin(7));
    EXPECT_EQ(d->Coin(), INT_MAX - 7);
}

// A first or game scene that is missing or broken ends the run with status 1 and says why.
// A scene file that is missing or broken: the player lands on the menu with the scene named in an
// error, and plays on; only a menu that cannot be read leaves nothing to play and ends the run
// with status 1.
TEST(OutsideInput, AMissingOrBrokenSceneLeadsToTheMenuAndOnlyAnUnreadableMenuEndsTheRun)
{
    // One text breaks off in the middle of an object and cannot be parsed. The other is valid JSON
    // but an array where a scene needs an object. Both must be treated like a missing file.
    const std::string broken = "{\"objects\": [ {\"name\": ";
    const std::string notAScene = "[1, 2]";
    struct Case {
        const char* file;
        const std::string* text; // null: the file is missing
        int status;
        const char* said;
    };
    const Case cases[] = {
        {"Scenes/Start.json", nullptr, 0, "Cannot start in the first scene: it could not be loaded; starting in the menu"},
        {"Scenes/Start.json", &broken, 0, "Cannot start in the first scene: it could not be loaded; starting in the menu"},
        {"Scenes/Game.json", nullptr, 0, "scene 3 (\"Scenes/Game\") cannot be loaded; back to the menu"},
        {"Scenes/Game.json", &notAScene, 0, "scene 3 (\"Scenes/Game\") cannot be loaded; back to the menu"},
        {"Scenes/Menu.json", nullptr, 1, "Cannot go on: the menu scene Scenes/Menu could not be loaded"},
        {"Scenes/Menu.json", &broken, 1, "Cannot go on: the menu scene Scenes/Menu could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.text ? " broken" : " missing"));
        // Declared before the app, so it is destroyed after it: the resource folder exists for as
        // long as the app may read from it.
        AssetsCopy assets;
        assets.Replace(c.file, c.text);
        std::string data = TestApp::MakeTempDir();
        Options o;
        o.headless = true;
        o.assetsDir = assets.root.string();
        o.dataDir = data;
        o.autoplay = true; // goes through the menu into the game scene
        // The limit has to leave autoplay enough time to get through the menu and try the game
        // scene, or the Game rows would never meet their error.
        o.frames = 3000;
        // The capture starts before the app is constructed, so errors from the constructor are
        // seen too.
        LogCapture log;
        App run(o);
        int status = run.Run();
        EXPECT_EQ(status, c.status);
        // At least one such line is enough, as autoplay may try the game scene again after it is
        // sent back to the menu.
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.said));
        // The run went on to its frame limit unless the menu was missing.
        if (c.status == 0) EXPECT_EQ(run.FrameCount(), 3000);
        fs::remove_all(data);
    }
}

// Content no level can be played without stops the start with status 1 and a line naming the file
// and what is missing; the game never runs on with blades that cannot cut or levels that cannot be won.
TEST(OutsideInput, ContentTheGameCannotPlayWithoutStopsTheStart)
{
    const std::string broken = "{\"type\": \"AttributeConfigSO\", ";
    const std::string brokenPhysics = "{\"layers\": [";
    const std::string brokenWeapons = "{\"type\": \"WeaponDataSO\", \"weapons\": [{\"id\": ";
    const std::string noWeapons = R"({"type": "WeaponDataSO", "weapons": []})";
    const std::string noLevels = R"({"type": "LevelDataSO", "levels": []})";
    struct Case {
        const char* file;
        const std::string* text; // null: the file is missing
        const char* said;
    };
    // Files that parse but hold an empty list are refused with a wording of their own. In the
    // Slicer3 row the missing file is the template, while the line names the catalogue entry that
    // needs it: weapons[2], which has id 3.
    const Case cases[] = {
        {"Data/DamageTable.json", nullptr, "Cannot start: Data/DamageTable.json: the upgrade table could not be loaded"},
        {"Data/DamageTable.json", &broken, "Cannot start: Data/DamageTable.json: the upgrade table could not be loaded"},
        {"Settings/Physics.json", &brokenPhysics, "Cannot start: Settings/Physics.json: the physics layers could not be read"},
        {"Settings/Physics.json", nullptr, "Cannot start: Settings/Physics.json: the physics layers could not be read"},
        {"Data/Weapons.json", &brokenWeapons, "Cannot start: Data/Weapons.json: the weapon catalogue could not be loaded"},
        {"Data/Weapons.json", &noWeapons, "Cannot start: Data/Weapons.json: \"weapons\" is empty"},
        {"Weapons/Slicer3.json", nullptr, "Cannot start: Data/Weapons.json: weapons[2] (id 3) has no template"},
        {"Data/Levels.json", &noLevels, "Cannot start: Data/Levels.json: \"levels\" is empty"},
    };
    std::printf("file | how | status | line\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.text ? " broken" : " missing"));
        AssetsCopy assets;
        // Data and Weapons are linked as folders: a copy of their files, one of them replaced.
        for (const char* folder : {"Data", "Weapons", "Settings"}) {
            // This removes only the link to the folder. It has to happen before the copy, which
            // would otherwise write through the link onto the built-in folder, and before Replace,
            // which would delete a built-in file.
            fs::remove(assets.root / folder);
            fs::copy(fs::path(Resources::DefaultRoot()) / folder, assets.root / folder, fs::copy_options::recursive);
        }
        assets.Replace(c.file, c.text);
        std::string data = TestApp::MakeTempDir();
        Options o;
        o.headless = true;
        o.assetsDir = assets.root.string();
        o.dataDir = data;
        // A small bound, so that a start that is wrongly let through still ends soon and fails on
        // its status.
        o.frames = 10;
        LogCapture log;
        // The app is a temporary and is destroyed at the end of this statement, before its data
        // folder is removed.
        int status = App(o).Run();
        EXPECT_EQ(status, 1);
        EXPECT_EQ(log.Count(c.said), 1) << c.said;
        std::printf("%s | %s | %d | %s\n", c.file, c.text ? "broken" : "missing", status, c.said);
        fs::remove_all(data);
    }
    // Root and cache are shared by the whole process, and the resource folders of these runs are
    // deleted by now. Tests that follow need the built-in folder and no left-over assets.
    Resources::SetRoot(Resources::DefaultRoot());
    Resources::ClearCache();
}

// The same through the executable.
TEST(OutsideInput, TheExecutableStopsOnContentItCannotPlayWithout)
{
    AssetsCopy assets;
    // Data is swapped from a link to a real copy first, so that deleting the damage table below
    // leaves the built-in one alone.
    fs::remove(assets.root / "Data");
    fs::copy(fs::path(Resources::DefaultRoot()) / "Data", assets.root / "Data", fs::copy_options::recursive);
    fs::remove(assets.root / "Data/DamageTable.json");
    std::string data = TestApp::MakeTempDir();
    GameRun run = RunGameWithErrors("--headless --frames 10 --assets " + assets.root.string() + " --data-dir " + data);
    EXPECT_EQ(run.exitCode, 1);
    // The reason is looked for in the error output, which this way of running the game returns
    // apart from the normal output.
    EXPECT_NE(run.err.find("Cannot start: Data/DamageTable.json: the upgrade table could not be loaded"), std::string::npos)
        << run.err;
    fs::remove_all(data);
}

TEST(OutsideInput, LogLinesAboutOutsideInputStayShortAndRepeatsAreCounted)
{
    TestApp app;
    // Two captures watch the same calls: the app's own log sees each call, while this one sees
    // only the lines that are really written.
    LogCapture written(LogCapture::Kind::Written);
    for (int i = 0; i < 1000; ++i) Debug::LogError("Weapons.json: weapon 9 has no template");
    EXPECT_EQ(app.log().Count("weapon 9 has no template"), 1000); // every call is still seen by captures
    // A thousand equal errors shrink to four lines: the first call as it is, then repeats with
    // their running count, among them the 10th and the 1000th. The check is an ASSERT because the
    // entries are indexed up to 3 below.
    ASSERT_EQ(written.Entries().size(), 4u);
    EXPECT_EQ(written.Entries()[0].text, "Weapons.json: weapon 9 has no template");
    EXPECT_EQ(written.Entries()[1].text, "Weapons.json: weapon 9 has no template (written 10 times)");
    EXPECT_EQ(written.Entries()[3].text, "Weapons.json: weapon 9 has no template (written 1000 times)");

    // Outside text is cut at a character boundary, with its length.
    std::string body = std::string(299, 'x') + "飞镖" + std::string(5000, 'y');
    std::string cut = Debug::Excerpt(body);
    // The text is cut after 299 bytes because the next character takes three bytes in UTF-8 and
    // would be split. The length given is that of the whole text: 299 + 6 + 5000 = 5305 bytes.
    EXPECT_EQ(cut, std::string(299, 'x') + "… (" + std::to_string(body.size()) + " bytes)");
    EXPECT_EQ(Debug::Excerpt("short"), "short");

    // A missing template names what it was for.
    EXPECT_EQ(Instantiate(std::shared_ptr<Template>(), nullptr, "the template of weapon 3 \"飞镖\""), nullptr);
    // A null template gives a null result and an error, not a crash. The third argument is the
    // only clue to which object was wanted, so it has to appear in the line.
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "Instantiate: the template is missing (the template of weapon 3 \"飞镖\")"));
}

} // namespace
