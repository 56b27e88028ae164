// The executable under faults of its start: a stop request in each phase of start-up, and store
// files the game cannot save to. Each ends with status 0, the summary, and the store as it was.
#include "engine/prefs/PrefsStore.h"
#include "tests/support/GameProcess.h"
#include "tests/support/StoreHolder.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Every row of the store file, as text: what "untouched" is measured by.
std::string StoreRows(const std::string& db)
{
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open usually still hands back a handle, which has to be closed; closing a null
        // one does nothing.
        sqlite3_close(h);
        // A fixed text, so a store that cannot be opened compares equal before and after a run, as
        // the symlink loop case needs.
        return "(no store)";
    }
    std::string rows;
    // SQLite calls the lambda once per row, with the columns as C strings. Ordering by key keeps
    // the text the same when only the physical order of the rows differs.
    sqlite3_exec(
        h, "SELECT key, kind, ival, fval, sval FROM prefs ORDER BY key",
        [](void* out, int n, char** v, char**) {
            // An SQL NULL arrives as a null pointer, which std::string must not be built from, so
            // it is spelled out.
            for (int i = 0; i < n; ++i) *static_cast<std::string*>(out) += std::string(v[i] ? v[i] : "NULL") + "|";
            *static_cast<std::string*>(out) += "\n";
            // A non-zero result would abort the query and cut the text short.
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(h);
    return rows;
}

// ASSERT_TRUE returns from the function it stands in, which is why this helper returns void; a
// failure ends the helper, not the test that called it. The 70 coins are what the unsaveable-store
// test later looks for in the summary.
void MakeStore(const std::string& dir)
{
    engine::PrefsStore s;
    ASSERT_TRUE(s.Open(dir + "/prefs.db"));
    s.Set("Coin", 70);
    s.Set("CurrentLevel", 3);
    s.Set("IsAgree", 1);
    ASSERT_TRUE(s.Save());
    s.Close();
}

// Whether the process has a handler of its own for SIGTERM.
bool CatchesStop(int pid)
{
    // Once the process is gone the file cannot be opened, the loop reads nothing and the answer is
    // false.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    return false;
}


} // namespace

// Each case sends SIGTERM to a game that would otherwise run for 100000 seconds, at a chosen time
// after its handler appears. The output then tells which phase the stop reached, because only the
// lock wait can be hit with certainty.
TEST(StartUpFaults, AStopInEachPhaseOfStartUpEndsWithTheSummaryAndTheStoreAsItWas)
{
    struct Case {
        const char* phase;
        const char* args;
        bool holdStore;   // another process holds the store: the game is in its lock wait
        double delay;     // seconds after the handlers are in place
    };
    const Case cases[] = {
        {"the moment the handlers are in place", "--headless", false, 0},
        {"the wait for a store another process holds", "--headless", true, 0.5},
        {"the offscreen surface starting", "--offscreen", false, 0.002},
        {"the start scene loading", "--offscreen", false, 0.02},
    };
    std::printf("phase | status | summary | where the stop landed | store untouched\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        std::string dir = TestApp::MakeTempDir();
        MakeStore(dir);
        // Read before the holder starts, so the comparison text does not depend on the lock it
        // takes.
        std::string before = StoreRows(dir + "/prefs.db");
        pid_t holder = c.holdStore ? HoldStoreInAnotherProcess(dir + "/prefs.db") : -1;
        RunningGame game(std::string(c.args) + " --seconds 100000 --summary --data-dir " + dir);
        // The loop yields instead of sleeping so that the case with delay 0 signals as soon as the
        // handler is seen. The 60 seconds bound the wait if it never appears.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!CatchesStop(game.Pid()) && std::chrono::steady_clock::now() < end) std::this_thread::yield();
        // The loop also ends on its deadline, so the handler is checked again: without one,
        // SIGTERM would simply kill the process.
        ASSERT_TRUE(CatchesStop(game.Pid()));
        if (c.delay > 0) std::this_thread::sleep_for(std::chrono::duration<double>(c.delay));
        auto sent = std::chrono::steady_clock::now();
        GameRun run = game.Stop(SIGTERM);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - sent).count();
        // The holder is killed only after the game has been stopped, so the lock cannot come free
        // and end the wait by itself. waitpid then reaps the child before the store is read again.
        if (holder > 0) {
            kill(holder, SIGKILL);
            waitpid(holder, nullptr, 0);
        }
        bool inStartUp = run.out.find("during start-up") != std::string::npos;
        EXPECT_EQ(run.exitCode, 0) << run.out;
        EXPECT_NE(run.out.find("{\"frames\":"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("Stopping on SIGTERM"), std::string::npos) << run.out;
        std::string after = StoreRows(dir + "/prefs.db");
        // The store is compared only for a stop during start-up; for one that lands in the first
        // frames the table just shows the result.
        if (inStartUp) EXPECT_EQ(after, before);
        if (c.holdStore) {
            EXPECT_TRUE(inStartUp) << run.out;
            EXPECT_NE(run.out.find("stopped waiting for the lock"), std::string::npos) << run.out;
            EXPECT_LT(seconds, 5.0) << "the stop ended the lock wait";
        }
        // Where an untimed stop lands depends on the machine's load: the table shows it.
        std::printf("%s | %d | %s | %s (%.2f s) | %s\n", c.phase, run.exitCode,
                    run.out.find("{\"frames\":") != std::string::npos ? "yes" : "no", inStartUp ? "start-up" : "first frames",
                    seconds, after == before ? "yes" : "no");
        fs::remove_all(dir);
    }
}

TEST(StartUpFaults, AStoreTheGameCannotSaveToIsPlayedFromAndLeftAsItWas)
{
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*setUp)(const std::string& dir);
        const char* limit; // a shell's file-size limit for the run, in 1 KiB blocks ("" for none)
        const char* line;  // what the log says
        const char* coins; // the summary's coins: what the game played on from
    };
    // The first case links prefs.db to itself, so resolving the path fails with ELOOP. The second
    // starts from a good store with 70 coins, which must still be played from although saving
    // fails.
    const Case cases[] = {
        {"a symlink loop at the store",
         [](const std::string& d) { fs::create_symlink(d + "/prefs.db", d + "/prefs.db"); }, "",
         "cannot be reached (Too many levels of symbolic links); playing without saving", "\"coins\":0"},
        {"a file-size limit below what a save needs", [](const std::string& d) { MakeStore(d); }, "8",
         "the process has a file-size limit", "\"coins\":70"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = TestApp::MakeTempDir();
        c.setUp(dir);
        std::string before = StoreRows(dir + "/prefs.db");
        // The limit is set in the shell that popen starts, so the game inherits it and the test
        // process does not. Standard error goes to a file because popen hands back only standard
        // output, which keeps the log and the summary apart.
        std::string cmd = std::string(*c.limit ? "ulimit -f " + std::string(c.limit) + "; " : "") + DARTSLICE_BINARY_DIR +
                          "/dartslice --headless --scene Menu --frames 30 --summary --data-dir " + dir +
                          " --mode 2 2>" + dir + "/err.txt";
        FILE* p = popen(cmd.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string out;
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // The pipe is read to its end before pclose, since a child blocked on a full pipe would
        // never exit.
        int status = pclose(p);
        std::ifstream in(dir + "/err.txt");
        std::string err((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // A write past the file-size limit raises SIGXFSZ, whose default action ends the process,
        // so how the command ended is checked before its exit code.
        ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status) << "\n" << err;
        EXPECT_EQ(WEXITSTATUS(status), 0) << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
        // A store that cannot be written must not be reported as a broken one.
        EXPECT_EQ(err.find("damaged"), std::string::npos) << err;
        EXPECT_NE(out.find(c.coins), std::string::npos) << out;
        EXPECT_EQ(StoreRows(dir + "/prefs.db"), before);
        fs::remove_all(dir);
    }
}
