// Faults of the file system under the store that are not damage: the store reads what it can, says
// what is wrong, saves nothing it cannot, and never sets a sound file aside. Each case runs in a
// child process that is given the fault (another user, a small disk, a size limit), since the
// tests run with the rights to write anywhere.
#include "tests/support/StoreHolder.h"
#include "tests/support/TestApp.h"

#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sched.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr uid_t NOBODY = 65534;

// A store holding Coin = 70 and enough other rows to span many pages.
void MakeStore(const std::string& db)
{
    PrefsStore s;
    ASSERT_TRUE(s.Open(db));
    s.Set("Coin", 70);
    for (int i = 0; i < 300; ++i) s.Set("row" + std::to_string(i), std::string(200, 'a'));
    ASSERT_TRUE(s.Save());
    s.Close();
}

// Leaves what a write cut short leaves: pages of a new Coin (0) already in the file, the old ones
// in a journal that was never finished with.
void InterruptAWrite(const std::string& db)
{
    pid_t pid = fork();
    if (pid == 0) {
        sqlite3* h = nullptr;
        sqlite3_open(db.c_str(), &h);
        sqlite3_exec(h, "PRAGMA cache_size=1; BEGIN IMMEDIATE; UPDATE prefs SET ival = 0 WHERE key = 'Coin'; "
                        "UPDATE prefs SET sval = printf('%.200c', 'b')",
                     nullptr, nullptr, nullptr);
        _exit(0); // no commit, no rollback
    }
    waitpid(pid, nullptr, 0);
}

// What the child saw, one "name=value" per line.
struct Seen {
    std::map<std::string, std::string> v;
    std::string operator[](const std::string& k) const
    {
        auto it = v.find(k);
        return it == v.end() ? "" : it->second;
    }
};

// Runs the store in a child given `fault`: open, read Coin, change it and save, then what a fresh
// start reads from the same file.
Seen RunWithFault(const std::string& dir, const std::function<bool()>& fault)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        std::ostringstream out;
        if (!fault()) {
            out << "fault=unavailable\n";
        } else {
            LogCapture log;
            bool opened = PlayerPrefs::Open(dir);
            out << "opened=" << opened << "\n";
            int coin = PlayerPrefs::GetInt("Coin", -1);
            out << "coin=" << coin << "\n";
            PlayerPrefs::SetInt("Coin", coin + 5);
            PlayerPrefs::SetString("big", std::string(256 * 1024, 'z')); // the file must grow
            out << "saved=" << PlayerPrefs::Save() << "\n";
            out << "problem=" << PlayerPrefs::SaveProblem() << "\n";
            out << "memory=" << PlayerPrefs::GetInt("Coin", -1) << "\n";
            PlayerPrefs::Close();
            for (const auto& e : log.Entries())
                if (e.level == LogLevel::Error) out << "error=" << e.text << "\n";
            PrefsStore again;
            again.SetLockWait(0);
            again.Open(dir + "/prefs.db");
            auto* c = again.Find("Coin");
            out << "after=" << (c && std::holds_alternative<int>(*c) ? std::get<int>(*c) : -1) << "\n";
            again.Abandon();
        }
        std::string text = out.str();
        if (write(fds[1], text.data(), text.size()) != ssize_t(text.size())) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(fds[0]);
    waitpid(pid, nullptr, 0);
    Seen seen;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string k = line.substr(0, eq);
        seen.v[k] += (seen.v.count(k) && k == "error" ? "\n" : "") + line.substr(eq + 1);
    }
    return seen;
}

bool AsNobody()
{
    return setgid(NOBODY) == 0 && setuid(NOBODY) == 0;
}

// A disk of `bytes` over `dir` (in the child's own mount namespace), holding the store and a
// file that takes up the rest.
bool SmallDisk(const std::string& dir, const std::string& saved, long bytes)
{
    if (unshare(CLONE_NEWNS) != 0) return false;
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    std::string size = "size=" + std::to_string(bytes);
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0) return false;
    std::error_code ec;
    fs::copy_file(saved, dir + "/prefs.db", ec);
    if (ec) return false;
    std::ofstream fill(dir + "/filler", std::ios::binary);
    std::string block(4096, '\0');
    while (fill.write(block.data(), std::streamsize(block.size())) && fill.flush()) {}
    return true;
}

int AsideCount(const std::string& dir)
{
    int n = 0;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().filename().string().find(".damaged-") != std::string::npos) ++n;
    return n;
}

} // namespace

TEST(StoreFaults, AFaultThatIsNotDamageKeepsTheFileAndSaysWhatItIs)
{
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> setUp;         // as the owner of the files
        std::function<bool(const std::string& dir)> fault;         // in the child, before the store opens
        bool opened;
        int coinRead;      // what the game plays on from
        const char* error; // the line that says what is wrong
        int after;         // Coin as a fresh start reads it afterwards
    };
    const Case cases[] = {
        {"a journal of a cut-short write, the file not writable",
         [](const std::string& d) {
             MakeStore(d + "/prefs.db");
             InterruptAWrite(d + "/prefs.db");
             ASSERT_TRUE(fs::exists(d + "/prefs.db-journal"));
             chmod((d + "/prefs.db").c_str(), 0444);
             chmod(d.c_str(), 0777);
         },
         [](const std::string&) { return AsNobody(); }, true, 70, "cannot be written", 70},
        {"the file not writable",
         [](const std::string& d) {
             MakeStore(d + "/prefs.db");
             chmod((d + "/prefs.db").c_str(), 0444);
             chmod(d.c_str(), 0777);
         },
         [](const std::string&) { return AsNobody(); }, true, 70, "cannot be written (it is read-only)", 70},
        {"the folder read-only",
         [](const std::string& d) {
             MakeStore(d + "/prefs.db");
             chmod((d + "/prefs.db").c_str(), 0666);
             chmod(d.c_str(), 0555);
         },
         [](const std::string&) { return AsNobody(); }, true, 70, "its folder cannot be written", 70},
        {"a full disk",
         [](const std::string& d) {
             MakeStore(d + "/saved.db");
             fs::create_directories(d + "/disk");
         },
         [](const std::string& d) { return SmallDisk(d + "/disk", d + "/saved.db", 512 * 1024); }, true, 70,
         "no space left on its disk", 70},
        {"a file-size limit",
         [](const std::string& d) { MakeStore(d + "/prefs.db"); },
         [](const std::string& d) {
             std::signal(SIGXFSZ, SIG_IGN); // as the game does
             rlim_t size = rlim_t(fs::file_size(d + "/prefs.db"));
             rlimit r{size, size};
             return setrlimit(RLIMIT_FSIZE, &r) == 0;
         },
         true, 70, "file-size limit", 70},
        {"a symlink loop",
         [](const std::string& d) { fs::create_symlink(d + "/prefs.db", d + "/prefs.db"); },
         [](const std::string&) { return true; }, false, -1, "cannot be reached (Too many levels of symbolic links)", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = TestApp::MakeTempDir();
        c.setUp(dir);
        // The full disk is mounted over a folder of its own.
        std::string storeDir = std::string(c.what) == "a full disk" ? dir + "/disk" : dir;
        Seen seen = RunWithFault(storeDir, [&] { return c.fault(dir); });
        if (seen["fault"] == "unavailable") {
            std::printf("[ skipped ] %s: this machine cannot make the fault\n", c.what);
            fs::remove_all(dir);
            continue;
        }
        EXPECT_EQ(seen["opened"], c.opened ? "1" : "0");
        EXPECT_EQ(seen["coin"], std::to_string(c.coinRead));
        EXPECT_EQ(seen["saved"], "0");
        EXPECT_NE(seen["problem"], "") << "the menu must be able to say that progress is not saved";
        EXPECT_EQ(seen["memory"], std::to_string(c.coinRead + 5)) << "play goes on";
        EXPECT_NE(seen["error"].find(c.error), std::string::npos) << seen["error"];
        EXPECT_EQ(seen["error"].find("damaged"), std::string::npos) << seen["error"];
        EXPECT_EQ(seen["after"], std::to_string(c.after));
        EXPECT_EQ(AsideCount(storeDir), 0);
        if (std::string(c.what).find("journal") != std::string::npos)
            EXPECT_TRUE(fs::exists(dir + "/prefs.db-journal")) << "the journal still holds the last commit's pages";
        chmod(dir.c_str(), 0700);
        fs::remove_all(dir);
    }
}

// A damaged file that cannot be moved aside stays where it is, and no line claims it was moved.
TEST(StoreFaults, ADamagedFileThatCannotBeMovedIsSaidToStay)
{
    std::string dir = TestApp::MakeTempDir();
    std::ofstream(dir + "/prefs.db") << "this is not a database at all, just text";
    chmod(dir.c_str(), 0555);
    Seen seen = RunWithFault(dir, [] { return AsNobody(); });
    EXPECT_EQ(seen["opened"], "0");
    EXPECT_NE(seen["error"].find("is damaged"), std::string::npos) << seen["error"];
    EXPECT_NE(seen["error"].find("could not be moved aside"), std::string::npos) << seen["error"];
    EXPECT_EQ(seen["error"].find("moved it to"), std::string::npos) << seen["error"];
    EXPECT_NE(seen["problem"], "");
    EXPECT_TRUE(fs::exists(dir + "/prefs.db"));
    EXPECT_EQ(AsideCount(dir), 0);
    chmod(dir.c_str(), 0700);
    fs::remove_all(dir);
}

namespace {


} // namespace

// Saves made while another process holds the file wait in a queue; the frames go on, and once the
// file is free the saves reach it one by one in the order they were made.
TEST(StoreFaults, ALockHeldDuringPlayHoldsNoFrameAndTheSavesFollowInOrder)
{
    struct Case {
        int lockSeconds;
    };
    const Case cases[] = {{1}, {6}, {30}};
    std::printf("lock held | stored before | saves during the lock | frames during the lock | longest frame | stored after\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.lockSeconds) + " s");
        TestApp app;
        PlayerPrefs::SetInt("Coin", 900);
        ASSERT_TRUE(PlayerPrefs::Save());
        std::vector<int> acknowledged;
        PlayerPrefs::SetCommitHook([&] { acknowledged.push_back(PlayerPrefs::GetSavedInt("Coin", -1)); });

        pid_t holder = HoldStoreInAnotherProcess(PlayerPrefs::FilePath(), c.lockSeconds * 1000);
        ASSERT_GT(holder, 0);
        for (int i = 1; i <= 3; ++i) {
            PlayerPrefs::SetInt("Coin", 900 + i);
            EXPECT_FALSE(PlayerPrefs::Save()) << "the file is held: the save waits in the queue";
            app.Step(5);
        }
        EXPECT_EQ(PlayerPrefs::QueuedSaves(), 3u);
        EXPECT_EQ(PlayerPrefs::GetSavedInt("Coin", -1), 900);
        EXPECT_EQ(PlayerPrefs::GetInt("Coin", -1), 903) << "play goes on from memory";
        long frames = 0;
        double longest = 0;
        while (waitpid(holder, nullptr, WNOHANG) == 0) {
            auto t0 = std::chrono::steady_clock::now();
            app.Step();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            ++frames;
            usleep(1000);
        }
        app.Step();
        EXPECT_EQ(PlayerPrefs::QueuedSaves(), 0u);
        EXPECT_EQ(acknowledged, (std::vector<int>{901, 902, 903}));
        EXPECT_GT(frames, 20L * c.lockSeconds) << "a frame waited for the lock";
        PlayerPrefs::SetCommitHook(nullptr);
        int after = CommittedInt("Coin");
        EXPECT_EQ(after, 903);
        std::printf("%d s | 900 | 3 | %ld | %.2f ms | %d\n", c.lockSeconds, frames, longest, after);
    }
}
