#include "tests/support/TestApp.h"

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    std::string path = TestApp::MakeTempDir();
    ~TempDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string db() const { return path + "/prefs.db"; }
};

TEST(PlayerPrefs, TypedValuesDefaultsAndDeletion)
{
    TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin", 7), 7);
    PlayerPrefs::SetInt("Coin", 120);
    PlayerPrefs::SetFloat("vol", 0.25f);
    PlayerPrefs::SetString("UnlockedWeapons", "1,3,5");
    PlayerPrefs::SetString("name", "飞镖 ∞");
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 120);
    EXPECT_EQ(PlayerPrefs::GetFloat("Coin", -1.f), -1.f); // another kind reads as missing
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("vol");
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(dir.path));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 120);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("vol", 1.f), 1.f); // Close saved the deletion
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedWeapons"), "1,3,5");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "飞镖 ∞");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetInt("after", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(dir.path));
    EXPECT_FALSE(PlayerPrefs::HasKey("Coin"));
    EXPECT_TRUE(PlayerPrefs::HasKey("after"));
    PlayerPrefs::Close();
}

TEST(PlayerPrefs, UnsavedChangesAreNotOnDisk)
{
    TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path));
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("a", 2);
    PrefsStore other;
    ASSERT_TRUE(other.Open(dir.db()));
    EXPECT_EQ(std::get<int>(*other.Find("a")), 1);
    other.Close();
    PlayerPrefs::Close();
}

struct Damage {
    const char* what;
    void (*apply)(const std::string& file);
};

TEST(PlayerPrefs, DamagedFileIsSetAsideAndTheGameStartsEmpty)
{
    const Damage cases[] = {
        {"not a database", [](const std::string& f) { std::ofstream(f) << "this is not a database at all, just text"; }},
        {"truncated", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2 + 100); }},
        {"overwritten header", [](const std::string& f) {
             std::fstream s(f, std::ios::in | std::ios::out | std::ios::binary);
             s.seekp(0);
             s << "garbage garbage garbage garbage";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        {
            PrefsStore s;
            ASSERT_TRUE(s.Open(dir.db()));
            for (int i = 0; i < 300; ++i) s.Set("key" + std::to_string(i), std::string(200, 'x'));
            ASSERT_TRUE(s.Save());
        }
        c.apply(dir.db());

        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir.path));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is damaged"));
        EXPECT_FALSE(PlayerPrefs::HasKey("key1"));
        PlayerPrefs::SetInt("Coin", 5);
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string().find("prefs.db.damaged-") == 0) ++aside;
        EXPECT_EQ(aside, 1);
        ASSERT_TRUE(PlayerPrefs::Open(dir.path));
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 5);
        PlayerPrefs::Close();
    }
}

// The child saves state n (four keys that all derive from n) over and over until it is killed.
[[noreturn]] void WriterChild(const std::string& dir, int ackFd)
{
    PlayerPrefs::Open(dir);
    int n = PlayerPrefs::GetInt("n", 0);
    for (;;) {
        ++n;
        PlayerPrefs::SetInt("n", n);
        PlayerPrefs::SetFloat("half", float(n) / 2.f);
        PlayerPrefs::SetString("text", "state-" + std::to_string(n) + std::string(size_t(n % 97) * 40, '#'));
        if (n % 5 == 0) PlayerPrefs::DeleteKey("odd");
        else PlayerPrefs::SetInt("odd", n);
        if (PlayerPrefs::Save()) {
            if (write(ackFd, &n, sizeof n) != sizeof n) _exit(3);
        }
    }
}

TEST(PlayerPrefs, SurvivesKillsAtRandomMoments)
{
    TempDir dir;
    std::mt19937 rng(2024);
    int lastAcked = 0;
    int kills = 0;
    for (int round = 0; round < 250; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterChild(dir.path, fds[1]);
        }
        close(fds[1]);
        // Let the child get one save through (a loaded machine may take a while), then kill it
        // at a random moment of the saves that follow.
        int v;
        if (read(fds[0], &v, sizeof v) == sizeof v) lastAcked = v;
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 8000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++kills;
        while (read(fds[0], &v, sizeof v) == sizeof v) lastAcked = v;
        close(fds[0]);

        PrefsStore s;
        LogCapture log;
        ASSERT_TRUE(s.Open(dir.db())) << "round " << round;
        ASSERT_FALSE(log.Contains("damaged")) << "round " << round;
        const auto* n = s.Find("n");
        if (!n) {
            ASSERT_EQ(lastAcked, 0) << "a saved state was lost in round " << round;
            continue;
        }
        int state = std::get<int>(*n);
        // Exactly one saved state: every key agrees with n, and nothing acknowledged was lost.
        ASSERT_GE(state, lastAcked) << "a saved state was lost in round " << round;
        ASSERT_LE(state, lastAcked + 1) << "round " << round;
        EXPECT_FLOAT_EQ(std::get<float>(*s.Find("half")), float(state) / 2.f);
        EXPECT_EQ(std::get<std::string>(*s.Find("text")),
                  "state-" + std::to_string(state) + std::string(size_t(state % 97) * 40, '#'));
        if (state % 5 == 0) EXPECT_EQ(s.Find("odd"), nullptr);
        else EXPECT_EQ(std::get<int>(*s.Find("odd")), state);
        lastAcked = state;
    }
    EXPECT_GT(kills, 200);
    EXPECT_GT(lastAcked, 250);
}

} // namespace
