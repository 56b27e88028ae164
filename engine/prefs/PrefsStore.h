#pragma once
// SQLite file behind PlayerPrefs: one table of typed values.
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

    // Opens (or creates) the file. A damaged file is set aside and the store starts empty; a file
    // that another process keeps locked beyond the lock wait is left alone and Open fails.
    bool Open(const std::string& path);
    // How long Open waits for another process to release the file (a save waits SAVE_WAIT_MS).
    void SetLockWait(int milliseconds) { lockWaitMs = milliseconds; }
    static constexpr int LOCK_WAIT_MS = 10000;
    static constexpr int SAVE_WAIT_MS = 2000;
    void Close();
    bool IsOpen() const { return db != nullptr; }
    const std::string& Path() const { return path; }

    const Value* Find(const std::string& key) const;
    void Set(const std::string& key, Value v);
    void Erase(const std::string& key);
    void EraseAll();
    bool Save();
    // Changes not saved yet.
    bool HasChanges() const { return !dirty.empty() || !removed.empty() || clearAll; }

private:
    bool Load();
    bool Prepare();
    void SetAside(const char* why);

    sqlite3* db = nullptr;
    std::string path;
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;    // keys to write
    std::set<std::string, std::less<>> removed;  // keys to delete
    bool clearAll = false;
    int lockWaitMs = LOCK_WAIT_MS;
};

} // namespace engine
