#pragma once
// SQLite file behind PlayerPrefs: one table of typed values, and the saves on their way to it.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

struct sqlite3;

namespace engine {

class PrefsStore {
public:
    using Value = std::variant<int, float, std::string>;

    PrefsStore() = default;
    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    // Opens (or creates) the file and reads it. True when its values could be read.
    // Only a file that SQLite finds damaged (and that fails its integrity check) is moved aside, and
    // the store starts empty. A file that can be read but not written (read-only file or folder, a
    // journal that cannot be rolled back in place) is read as it was last committed and nothing is
    // saved; a file that cannot be reached, or that another process keeps locked beyond the lock
    // wait, is left alone, nothing is read and nothing is saved (Open is false). Each case logs one
    // line naming the file and the reason, and SaveProblem() says why progress is not saved.
    bool Open(const std::string& path);
    // How long Open waits for another process to release the file. Saves never wait: a save that
    // finds the file held stays queued and goes out in order from CommitPending.
    void SetLockWait(int milliseconds) { lockWaitMs = milliseconds; }
    static constexpr int LOCK_WAIT_MS = 10000;
    // How long Close waits for a held file before it gives up the saves still queued.
    static constexpr int CLOSE_WAIT_MS = 800;
    // A lock wait ends early, and Open fails as if the wait had run out, once this says so
    // (a stop request during start-up). Polled every few milliseconds of the wait.
    void SetGiveUpCheck(std::function<bool()> check) { giveUp = std::move(check); }
    // Commits what is queued (waiting up to CLOSE_WAIT_MS for a held file), then closes.
    void Close();
    // Closes without committing anything more.
    void Abandon();
    bool IsOpen() const { return db != nullptr; }
    const std::string& Path() const { return path; }
    // Why the changes are not reaching the file ("" while they do): the file cannot be opened,
    // cannot be written, the disk is full, the last save failed.
    const std::string& SaveProblem() const { return problem; }

    const Value* Find(const std::string& key) const;
    // The value as of the last commit that reached the file (what a restart would read).
    const Value* FindCommitted(const std::string& key) const;
    void Set(const std::string& key, Value v);
    void Erase(const std::string& key);
    void EraseAll();
    // Queues the changes since the last save as one commit and commits what is queued, in order.
    // True when every queued commit is on disk. `onCommit` runs after each commit that reached
    // the disk, with FindCommitted already showing it.
    bool Save();
    // Commits queued saves in order, stopping at the first that the file refuses (held by another
    // process: tried again at the next call; any other failure: at a call a second or more later).
    // True when nothing is left queued.
    bool CommitPending();
    // Changes not saved yet, or saves queued but not committed.
    bool HasChanges() const { return !dirty.empty() || !removed.empty() || clearAll || !queue.empty(); }
    size_t QueuedCommits() const { return queue.size(); }
    std::function<void()> onCommit;

    // Saves held in the queue beyond this are merged into the newest one, so a file held for
    // ever costs bounded memory.
    static constexpr size_t MAX_QUEUED = 64;
    const std::map<std::string, Value, std::less<>>& Values() const { return values; }

private:
    struct Commit {
        bool clearAll = false;
        std::map<std::string, Value, std::less<>> puts;
        std::set<std::string, std::less<>> deletes;
    };
    enum class Outcome { Done, Held, Failed };

    bool OpenFile(int flags, const std::string& uri);
    bool Prepare();
    bool Load(bool createTable);
    bool ReadLastCommitted(const std::string& why);
    bool SetAside(const std::string& why);
    bool Unusable(const std::string& what);
    Outcome Write(const Commit& c);
    void CloseHandle();
    std::string Why() const;
    static int OnBusy(void* self, int count);

    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, Value, std::less<>> committed;
    std::set<std::string, std::less<>> dirty;    // keys to write
    std::set<std::string, std::less<>> removed;  // keys to delete
    bool clearAll = false;
    bool readOnly = false;
    std::deque<Commit> queue;
    std::string problem;
    std::chrono::steady_clock::time_point retryAfter{};
    int lockWaitMs = LOCK_WAIT_MS;
    int busyBudgetMs = 0; // how long the current operation may wait for a held file
    std::function<bool()> giveUp;
    bool gaveUp = false;
    bool held = false;     // the last commit found the file held by another process
    std::string lastWhy;   // SQLite's reason for the last failed commit
    std::string damage;    // set by Load: why the file is damaged beyond what SQLite's codes say
};

} // namespace engine
