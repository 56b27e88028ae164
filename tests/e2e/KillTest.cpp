// SIGKILL at random moments of a headless autoplay run that wins levels, buys upgrades, takes the
// coin offer and switches modes, each run going on from the store the previous one left. After
// every kill the store is reopened: it is never damaged, it holds at least the last save the run
// acknowledged (printed once on disk), and every saved state follows from the one before by one
// thing a player can do: a won level (its reward and the next level together), an upgrade (its
// price and the next upgrade level together), a watched coin offer, or nothing of the progress.
// Chained from an empty store, that makes the coins the rewards of the levels below the saved
// level, minus the prices of the saved upgrades, plus the granted offers.
// DARTSLICE_KILLS sets the number of kills (make soak runs 1,000).
#include "engine/prefs/PrefsStore.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/level/DataManager.h"
#include "game/level/LevelDataSO.h"
#include "engine/content/Resources.h"
#include "tests/support/GameProcess.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Progress {
    int level = 1, coin = 0, damage = 1, size = 1, mode = 1;
    std::string Text() const
    {
        return "level " + std::to_string(level) + ", " + std::to_string(coin) + " coins, damage " + std::to_string(damage) +
               ", size " + std::to_string(size) + ", mode " + std::to_string(mode);
    }
};

// What one durable save may change, from the game's own catalogues and tables.
class Rules {
public:
    Rules()
    {
        normal = engine::Resources::Load<LevelDataSO>("Data/Levels");
        shanHai = engine::Resources::Load<LevelDataSO>("Data/ShanHaiLevels");
        damage = engine::Resources::Load<AttributeConfigSO>("Data/DamageTable");
        size = engine::Resources::Load<AttributeConfigSO>("Data/SizeTable");
    }
    bool Loaded() const { return normal && shanHai && damage && size; }

    // The kind of step from `a` to `b`, or "" when no single save of the game leads there.
    std::string Step(const Progress& a, const Progress& b) const
    {
        const bool sameUpgrades = a.damage == b.damage && a.size == b.size;
        if (a.level == b.level && sameUpgrades && a.coin == b.coin) return "other";
        if (b.level == a.level + 1 && sameUpgrades && b.mode != 2) {
            const LevelData* won = (b.mode == 3 ? shanHai : normal)->GetPlayableLevel(a.level);
            if (won && b.coin == Clamped(a.coin + (long long)won->reward)) return "win";
        }
        if (a.level == b.level && b.damage == a.damage + 1 && a.size == b.size && b.coin == a.coin - Price(*damage, a.damage))
            return "upgrade";
        if (a.level == b.level && b.size == a.size + 1 && a.damage == b.damage && b.coin == a.coin - Price(*size, a.size))
            return "upgrade";
        if (a.level == b.level && sameUpgrades && b.coin == Clamped(a.coin + 500LL)) return "offer";
        return "";
    }

private:
    static int Clamped(long long v) { return v > INT_MAX ? INT_MAX : int(v); }
    // Leaving level L costs row L of the table.
    static int Price(const AttributeConfigSO& table, int level)
    {
        return level >= 0 && size_t(level) < table.attributeConfigs.size() ? table.attributeConfigs[size_t(level)].cost : -1;
    }
    std::shared_ptr<LevelDataSO> normal, shanHai;
    std::shared_ptr<AttributeConfigSO> damage, size;
};

// The progress in the store file, as a fresh start would read it.
bool ReadStore(const std::string& dir, Progress& p, std::string& problem)
{
    engine::LogCapture log;
    engine::PrefsStore store;
    store.SetLockWait(0);
    if (!store.Open(dir + "/prefs.db")) {
        problem = "the store does not open";
        return false;
    }
    for (const auto& e : log.Entries()) problem += e.text + "\n";
    if (log.Contains("damaged")) return false;
    for (auto& f : fs::directory_iterator(dir))
        if (f.path().filename().string().find(".damaged") != std::string::npos) {
            problem = "a store file was set aside: " + f.path().filename().string();
            return false;
        }
    auto get = [&](const char* key, int def) {
        const engine::PrefsStore::Value* v = store.Find(key);
        return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
    };
    p.level = get(DataManager::CURRENT_LEVEL_KEY, 1);
    p.coin = get(DataManager::COIN_KEY, 0);
    p.damage = get(DataManager::WEAPON_DAMAGE_LEVEL_KEY, 1);
    p.size = get(DataManager::WEAPON_SIZE_LEVEL_KEY, 1);
    p.mode = get("GameMode", 1);
    problem.clear();
    return true;
}

// The "saved ..." lines of a run's output, in order.
std::vector<Progress> AcknowledgedSaves(const std::string& out)
{
    std::vector<Progress> saves;
    std::istringstream in(out);
    std::string line;
    while (std::getline(in, line)) {
        Progress p;
        if (std::sscanf(line.c_str(), "saved level=%d coin=%d damage=%d size=%d mode=%d", &p.level, &p.coin, &p.damage, &p.size,
                        &p.mode) == 5)
            saves.push_back(p);
    }
    return saves;
}

bool SameProgress(const Progress& a, const Progress& b)
{
    return a.level == b.level && a.coin == b.coin && a.damage == b.damage && a.size == b.size;
}

TEST(Kills, TheStoreIsNeverDamagedNeverLosesAnAcknowledgedSaveAndOnlyHoldsReachableStates)
{
    TestApp app;
    Rules rules;
    ASSERT_TRUE(rules.Loaded());
    const char* env = std::getenv("DARTSLICE_KILLS");
    const int kills = env ? std::max(1, std::atoi(env)) : 30;
    std::string dir = TestApp::MakeTempDir();
    // An installed OPPO build whose videos report success after two seconds: the coin offer pays.
    const std::string peer = dir + "/oppo.json";
    std::ofstream(peer) << R"({"channel": 1, "serverType": "public_server", "company": "c", "contact": "1",
        "replies": {"101": {"code": 1, "delay": 0.3}, "102": {"code": 1, "delay": 0.3},
                    "105": {"code": 1, "delay": 2.0, "video": true}}})";
    const std::string data = dir + "/data";
    std::mt19937 rng(19);
    auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    auto count = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); };
    // Reads the run's output until its acknowledged saves satisfy `done`, or `seconds` pass.
    auto readUntil = [](RunningGame& game, const std::function<bool(const std::vector<Progress>&)>& done, double seconds) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done(AcknowledgedSaves(game.Output())) && std::chrono::steady_clock::now() < end) game.ReadFor(0.05);
    };
    Progress known;
    std::map<std::string, int> steps;
    int killed = 0;
    for (int round = 0; round < kills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        RunningGame game("--headless --autoplay --variety --print-saves --seconds 1000000 --seed " + std::to_string(round) +
                         " --android " + peer + " --data-dir " + data);
        // The moment: a time into the run (start-up, a level under way), or a few acknowledged
        // saves in and then a little later (another commit may be under way) or at once.
        switch (round % 4) {
        case 0: game.ReadFor(uniform(0.02, 1.5)); break;
        case 1: {
            const size_t k = size_t(count(1, 10));
            readUntil(game, [k](const std::vector<Progress>& saves) { return saves.size() >= k; }, 60);
            game.ReadFor(uniform(0, 0.2));
            break;
        }
        case 2: game.ReadFor(uniform(1, 6)); break;
        default: {
            const size_t k = size_t(count(1, 4));
            readUntil(game, [k](const std::vector<Progress>& saves) { return saves.size() >= k; }, 60);
            game.ReadFor(uniform(0, 0.005));
            break;
        }
        }
        // A slow machine may not have got far: the last runs play until a level is won and an
        // upgrade bought (each run goes on from the store, so they do get there).
        if (round >= kills - 2 && (!steps["win"] || !steps["upgrade"] || !steps["offer"])) {
            const Progress from = known;
            std::map<std::string, int> need = steps;
            readUntil(game, [&](const std::vector<Progress>& saves) {
                std::map<std::string, int> seen = need;
                Progress last = from;
                for (const Progress& p : saves) {
                    ++seen[rules.Step(last, p)];
                    last = p;
                }
                return seen["win"] && seen["upgrade"] && seen["offer"];
            }, 600);
        }
        GameRun run = game.Stop(SIGKILL);
        if (run.exitCode == -1) ++killed;
        ASSERT_EQ(run.out.find("Sanitizer"), std::string::npos) << run.out;
        ASSERT_EQ(run.out.find("runtime error"), std::string::npos) << run.out;

        // Every acknowledged save follows from the one before.
        Progress last = known;
        for (const Progress& p : AcknowledgedSaves(run.out)) {
            std::string kind = rules.Step(last, p);
            ASSERT_FALSE(kind.empty()) << "no single save leads from " << last.Text() << " to " << p.Text();
            ++steps[kind];
            last = p;
        }
        // The store holds the last acknowledged save, or one more that reached the disk before
        // the kill and was not printed yet.
        Progress stored;
        std::string problem;
        ASSERT_TRUE(ReadStore(data, stored, problem)) << problem;
        if (!SameProgress(stored, last)) {
            std::string kind = rules.Step(last, stored);
            ASSERT_FALSE(kind.empty()) << "the store holds " << stored.Text() << " after the acknowledged " << last.Text();
            ++steps[kind];
        }
        known = stored;
    }
    std::string seen;
    for (auto& [kind, n] : steps) seen += kind + " " + std::to_string(n) + " ";
    std::printf("kills %d of %d runs; saved steps: %s; last: %s\n", killed, kills, seen.c_str(), known.Text().c_str());
    EXPECT_GE(killed, kills * 9 / 10);
    // The runs got somewhere: levels won, upgrades bought and offers paid across the kills.
    EXPECT_GT(steps["win"], 0);
    EXPECT_GT(steps["upgrade"], 0);
    EXPECT_GT(steps["offer"], 0);
    fs::remove_all(dir);
}

} // namespace
