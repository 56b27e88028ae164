/*
 * Checks that saved preferences come through restarts, kills, damaged files, odd rows and a locked
 * store. The tests write through PlayerPrefs, which holds one open store for the process and is
 * closed before it is opened again. What reached the disk is then read by reopening it or through
 * a separate store on the same file. Odd rows are planted with plain SQLite calls before the store
 * is opened, and other processes do the work where a kill or a foreign lock is needed. Each test
 * has a temporary directory of its own.
 */
#include "tests/support/StoreHolder.h"
#include "tests/support/TestApp.h"

#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>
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
    // The file name PlayerPrefs::Open uses inside its directory; tests that open the file directly
    // depend on the two matching.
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
    EXPECT_EQ(PlayerPrefs::GetFloat("Coin", -1.f), 120.f); // another kind is converted
    EXPECT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::DeleteKey("vol");
    PlayerPrefs::Close();

    ASSERT_TRUE(PlayerPrefs::Open(dir.path));
    EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 120);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("vol", 1.f), 1.f); // Close saved the deletion
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedWeapons"), "1,3,5");
    EXPECT_EQ(PlayerPrefs::GetString("name"), "飞镖 ∞");
    // Deletion and a later write go into one save; the write must survive the deletion that came
    // before it.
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
    // The second store sees the committed 1, while the first holds 2 in memory.
    EXPECT_EQ(std::get<int>(*other.Find("a")), 1);
    other.Close();
    PlayerPrefs::Close();
}

// The browser copies the file to lasting storage from the commit hook: it must run after every save
// that committed changes (also the one of Close) and only then, with the commit already in the file.
TEST(PlayerPrefs, CommitHookRunsAfterEachSaveThatCommittedChanges)
{
    TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path));
    std::vector<int> seenOnDisk;
    PlayerPrefs::SetCommitHook([&] {
        PrefsStore other;
        // Opening the file afresh inside the hook shows that the commit is already readable by
        // another connection at that moment.
        ASSERT_TRUE(other.Open(dir.db()));
        auto* v = other.Find("a");
        seenOnDisk.push_back(v ? std::get<int>(*v) : -1);
        other.Close();
    });
    PlayerPrefs::Save(); // nothing changed yet
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::Save();
    PlayerPrefs::Save(); // nothing new
    PlayerPrefs::SetInt("a", 2);
    PlayerPrefs::Close();
    // The hook holds references to dir and seenOnDisk, so it must be gone before they are.
    PlayerPrefs::SetCommitHook(nullptr);
    EXPECT_EQ(seenOnDisk, (std::vector<int>{1, 2}));
}

struct Damage {
    const char* what;
    void (*apply)(const std::string& file);
};

TEST(PlayerPrefs, DamagedFileIsSetAsideAndTheGameStartsEmpty)
{
    // Truncation cuts to half the size plus 100 bytes, so the file ends inside a page and the
    // pages behind it are lost.
    const Damage cases[] = {
        {"not a database", [](const std::string& f) { std::ofstream(f) << "this is not a database at all, just text"; }},
        {"truncated", [](const std::string& f) { fs::resize_file(f, fs::file_size(f) / 2 + 100); }},
        {"overwritten header", [](const std::string& f) {
             // Opening for in and out keeps the rest of the file; the 31 bytes written cover the
             // 16 byte signature an SQLite file begins with.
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
    // Goes on from the number on disk, so n keeps rising over the rounds and the parent can
    // compare it with the last one it was told.
    int n = PlayerPrefs::GetInt("n", 0);
    for (;;) {
        ++n;
        PlayerPrefs::SetInt("n", n);
        PlayerPrefs::SetFloat("half", float(n) / 2.f);
        // The length varies with n, from 0 to 96 * 40 = 3840 extra characters, so that the saves
        // differ in size; n = 100 gives 3 * 40 = 120.
        PlayerPrefs::SetString("text", "state-" + std::to_string(n) + std::string(size_t(n % 97) * 40, '#'));
        // Every fifth state deletes a key, so a deletion must commit together with the writes: at
        // n = 10 the key is absent, at n = 11 it holds 11.
        if (n % 5 == 0) PlayerPrefs::DeleteKey("odd");
        else PlayerPrefs::SetInt("odd", n);
        // The number is sent only after Save reports success: whatever the parent reads from the
        // pipe must be on disk.
        if (PlayerPrefs::Save()) {
            // _exit leaves without running the exit handlers and destructors copied from the test
            // process.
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
        // No store is open in the parent here, as s is local to the loop body; an SQLite
        // connection must not be carried across a fork.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterChild(dir.path, fds[1]);
        }
        // With its own write end open the parent would never see the end of the pipe, and the
        // reads after the kill would block forever. Those reads collect the numbers sent before
        // the child died.
        close(fds[1]);
        // Let the child get one save through (a loaded machine may take a while), then kill it
        // at a random moment of the saves that follow.
        int v;
        if (read(fds[0], &v, sizeof v) == sizeof v) lastAcked = v;
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 8000)(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        // Waiting for the child's end also makes sure that its file locks are released before the
        // parent opens the store.
        waitpid(pid, &status, 0);
        if (WIFSIGNALED(status)) ++kills;
        while (read(fds[0], &v, sizeof v) == sizeof v) lastAcked = v;
        close(fds[0]);

        PrefsStore s;
        LogCapture log;
        ASSERT_TRUE(s.Open(dir.db())) << "round " << round;
        ASSERT_FALSE(log.Contains("damaged")) << "round " << round;
        const auto* n = s.Find("n");
        // Having no state at all is acceptable only while nothing has been acknowledged, that is,
        // when the kill came before the first save.
        if (!n) {
            ASSERT_EQ(lastAcked, 0) << "a saved state was lost in round " << round;
            continue;
        }
        int state = std::get<int>(*n);
        // Exactly one saved state: every key agrees with n, and nothing acknowledged was lost.
        ASSERT_GE(state, lastAcked) << "a saved state was lost in round " << round;
        // The child may die between the commit and the write to the pipe: with 41 acknowledged, 42
        // can be on disk, but not 43, which is saved only after 42 is sent.
        ASSERT_LE(state, lastAcked + 1) << "round " << round;
        EXPECT_FLOAT_EQ(std::get<float>(*s.Find("half")), float(state) / 2.f);
        EXPECT_EQ(std::get<std::string>(*s.Find("text")),
                  "state-" + std::to_string(state) + std::string(size_t(state % 97) * 40, '#'));
        if (state % 5 == 0) EXPECT_EQ(s.Find("odd"), nullptr);
        else EXPECT_EQ(std::get<int>(*s.Find("odd")), state);
        // A state found on disk counts as known from now on, since the next child starts from it.
        lastAcked = state;
    }
    EXPECT_GT(kills, 200);
    EXPECT_GT(lastAcked, 250);
}

} // namespace

namespace {

// Writes one row straight into a store file, the way another build or tool might have.
void PutRow(const std::string& db, const char* sql)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    // Columns by kind: 0 uses ival, 1 uses fval and 2 uses sval, the others being NULL. Creating
    // the table if it is absent lets the helper run before a store has ever been opened.
    ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                              "ival INTEGER, fval REAL, sval TEXT)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(h);
}

int AsideCount(const std::string& dir)
{
    int n = 0;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.db.damaged-") == 0) ++n;
    return n;
}

} // namespace

// Odd store files: what the game keeps, what it says, and that nothing is set aside unless the
// file really is damaged.
TEST(PlayerPrefs, OddStoreFilesKeepWhatConvertsAndSayWhatDoesNot)
{
    struct Case {
        const char* what;
        const char* row;  // SQL run on a healthy store holding Coin = 7
        int coin;         // GetInt("Coin") afterwards
        const char* said; // a warning line, or "" for none
    };
    // Numbers too large are held at the nearest int, so 5000000000 reads as 2147483647; text that
    // is no number reads as 0; the unknown kind 9 falls back to ival, here 42.
    const Case cases[] = {
        {"coins as text", "INSERT OR REPLACE INTO prefs VALUES ('Coin', 2, NULL, NULL, '500')", 500,
         "Preference \"Coin\" holds the text \"500\" where a whole number belongs; reading 500"},
        {"coins as a real number", "INSERT OR REPLACE INTO prefs VALUES ('Coin', 1, NULL, 500.0, NULL)", 500,
         "Preference \"Coin\" holds the number 500.000000 where a whole number belongs; reading 500"},
        {"coins as text that is no number", "INSERT OR REPLACE INTO prefs VALUES ('Coin', 2, NULL, NULL, 'lots')", 0,
         "Preference \"Coin\" holds the text \"lots\" where a whole number belongs; reading 0"},
        {"coins beyond 32 bits", "INSERT OR REPLACE INTO prefs VALUES ('Coin', 0, 5000000000, NULL, NULL)", 2147483647,
         "Preference \"Coin\" holds 5000000000, beyond 32 bits; reading 2147483647"},
        {"coins far below 32 bits", "INSERT OR REPLACE INTO prefs VALUES ('Coin', 0, -5000000000, NULL, NULL)", -2147483648,
         "Preference \"Coin\" holds -5000000000, beyond 32 bits; reading -2147483648"},
        {"a huge real number", "INSERT OR REPLACE INTO prefs VALUES ('Coin', 1, NULL, 1e300, NULL)", 2147483647,
         "beyond the range of a float"},
        {"an unknown kind", "INSERT OR REPLACE INTO prefs VALUES ('Coin', 9, 42, NULL, NULL)", 42,
         "Preference \"Coin\" has an unknown kind; reading it as a whole number"},
        {"a value of the right kind", "INSERT OR REPLACE INTO prefs VALUES ('Coin', 0, 12, NULL, NULL)", 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        PutRow(dir.db(), c.row);
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir.path));
        EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), c.coin);
        // The second read must give the same number without logging again, which the count of 1
        // below checks.
        EXPECT_EQ(PlayerPrefs::GetInt("Coin", 0), c.coin);
        if (*c.said) EXPECT_EQ(log.Count(c.said), 1) << "said once, before anything overwrote it";
        else EXPECT_EQ(log.Entries().size(), 0u);
        EXPECT_FALSE(log.Contains("damaged"));
        PlayerPrefs::Close();
        EXPECT_EQ(AsideCount(dir.path), 0);
    }
}

TEST(PlayerPrefs, ValuesOfAnotherKindConvertBetweenNumbersAndText)
{
    TempDir dir;
    // The blanks around the number do not keep it from being read.
    PutRow(dir.db(), "INSERT INTO prefs VALUES ('vol', 2, NULL, NULL, ' 0.5 ')");
    PutRow(dir.db(), "INSERT INTO prefs VALUES ('UnlockedWeapons', 0, 3, NULL, NULL)");
    PutRow(dir.db(), "INSERT INTO prefs VALUES ('big', 1, NULL, 3e9, NULL)");
    ASSERT_TRUE(PlayerPrefs::Open(dir.path));
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("vol"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("UnlockedWeapons"), "3");
    EXPECT_EQ(PlayerPrefs::GetInt("big"), 2147483647); // clamped, not wrapped
    PlayerPrefs::Close();
}

TEST(PlayerPrefs, DamagedFilesOfEveryKindAreSetAsideWithTheirReason)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& file);
    };
    const Case cases[] = {
        {"random bytes", [](const std::string& f) {
             std::mt19937 rng(7);
             std::ofstream out(f, std::ios::binary);
             for (int i = 0; i < 8192; ++i) out.put(char(rng()));
         }},
        {"another schema", [](const std::string& f) {
             // A sound SQLite file whose prefs table lacks the key and kind columns: it counts as
             // damaged although SQLite itself opens it.
             sqlite3* h = nullptr;
             sqlite3_open(f.c_str(), &h);
             sqlite3_exec(h, "CREATE TABLE prefs (name TEXT, value BLOB); INSERT INTO prefs VALUES ('Coin', x'00')", nullptr,
                          nullptr, nullptr);
             sqlite3_close(h);
         }},
        {"an empty file", [](const std::string& f) { std::ofstream(f, std::ios::binary); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        c.make(dir.db());
        LogCapture log;
        ASSERT_TRUE(PlayerPrefs::Open(dir.path));
        bool damaged = log.Contains(LogLevel::Error, "is damaged");
        PlayerPrefs::SetInt("Coin", 3);
        EXPECT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::Close();
        // An empty file is a new store to SQLite: nothing to set aside.
        if (std::string(c.what) == "an empty file") EXPECT_FALSE(damaged);
        else {
            EXPECT_TRUE(damaged);
            EXPECT_EQ(AsideCount(dir.path), 1);
        }
        ASSERT_TRUE(PlayerPrefs::Open(dir.path));
        EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 3);
        PlayerPrefs::Close();
    }
}

// Another process holds the file: the game waits, and if the file stays held it plays without
// saving instead of throwing the player's progress away.
TEST(PlayerPrefs, ALockedStoreIsWaitedForAndNeverSetAside)
{
    TempDir dir;
    {
        PrefsStore s;
        ASSERT_TRUE(s.Open(dir.db()));
        s.Set("Coin", 900);
        ASSERT_TRUE(s.Save());
    }
    // The check is an EXPECT because ASSERT returns without a value and cannot be used in a lambda
    // that returns the pid.
    auto lockFor = [&](int ms) {
        pid_t pid = HoldStoreInAnotherProcess(dir.db(), ms);
        EXPECT_GT(pid, 0);
        return pid;
    };

    // Held for a moment: the open waits and reads everything.
    pid_t holder = lockFor(1500);
    {
        // The 1500 ms are shorter than the store's default wait, so the open succeeds late and
        // logs nothing.
        LogCapture log;
        PrefsStore s;
        ASSERT_TRUE(s.Open(dir.db()));
        EXPECT_EQ(std::get<int>(*s.Find("Coin")), 900);
        EXPECT_EQ(log.Entries().size(), 0u);
    }
    waitpid(holder, nullptr, 0);

    // Held beyond the wait: no store, a clear line, and the file is untouched.
    holder = lockFor(3000);
    {
        LogCapture log;
        PrefsStore s;
        // A wait of 300 ms against a lock of 3000 ms makes the open give up while the file is
        // still held.
        s.SetLockWait(300);
        EXPECT_FALSE(s.Open(dir.db()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is locked by another process"));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "playing without saving"));
        EXPECT_FALSE(log.Contains("damaged"));
        EXPECT_FALSE(s.IsOpen());
    }
    waitpid(holder, nullptr, 0);
    EXPECT_EQ(AsideCount(dir.path), 0);
    PrefsStore s;
    ASSERT_TRUE(s.Open(dir.db()));
    EXPECT_EQ(std::get<int>(*s.Find("Coin")), 900);
}

namespace {

// What another reader of the file sees: the committed value of `key`, or -1.
int OnDisk(const std::string& db, const char* key) { return CommittedInt(key, db); }

TEST(PlayerPrefs, ATransactionCommitsItsKeysTogetherOnceAtItsEnd)
{
    TempDir dir;
    ASSERT_TRUE(PlayerPrefs::Open(dir.path));
    PlayerPrefs::SetInt("Coin", 10);
    PlayerPrefs::SetInt("CurrentLevel", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    bool ok = PlayerPrefs::Transaction([&] {
        EXPECT_TRUE(PlayerPrefs::InTransaction());
        PlayerPrefs::SetInt("Coin", 40);
        // True here means that the save was accepted; the disk still holds 10 until the outer
        // transaction ends.
        EXPECT_TRUE(PlayerPrefs::Save()); // held back
        EXPECT_EQ(OnDisk(dir.db(), "Coin"), 10);
        PlayerPrefs::Transaction([&] { // a nested one joins the outer one
            PlayerPrefs::SetInt("CurrentLevel", 2);
            PlayerPrefs::Save();
        });
        // The end of the nested transaction must not commit by itself, so the disk still shows
        // level 1.
        EXPECT_EQ(OnDisk(dir.db(), "CurrentLevel"), 1);
        EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 2); // readers in memory see it at once
    });
    EXPECT_TRUE(ok);
    EXPECT_FALSE(PlayerPrefs::InTransaction());
    EXPECT_EQ(OnDisk(dir.db(), "Coin"), 40);
    EXPECT_EQ(OnDisk(dir.db(), "CurrentLevel"), 2);

    // An action that throws commits nothing itself; its changes go with the next save.
    EXPECT_THROW(PlayerPrefs::Transaction([] {
        // The value stays in memory when the exception passes through: the disk keeps 40 until the
        // plain Save below writes 99.
        PlayerPrefs::SetInt("Coin", 99);
        throw std::runtime_error("half done");
    }),
                 std::runtime_error);
    // If the flag stayed set, later saves would go on being held back.
    EXPECT_FALSE(PlayerPrefs::InTransaction());
    EXPECT_EQ(OnDisk(dir.db(), "Coin"), 40);
    PlayerPrefs::Save();
    EXPECT_EQ(OnDisk(dir.db(), "Coin"), 99);
    PlayerPrefs::Close();
}

} // namespace
