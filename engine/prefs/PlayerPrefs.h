#pragma once
// The key-value preference store. Values live in memory; Save() commits every change in one
// SQLite transaction, so a crash at any instant leaves the previous or the new saved state.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    // Opens (or creates) the store in `dataDir`. A damaged file is set aside and the store starts empty.
    static bool Open(const std::string& dataDir);
    // Saves and closes.
    static void Close();
    static bool IsOpen();
    static std::string FilePath();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits all changes since the last save; false (and a log line) when the disk refused.
    // Inside a transaction it only asks for the transaction's commit and returns true.
    static bool Save();
    // Runs after every save that committed changes: where the file system is not lasting by itself
    // (the browser's), the platform copies the committed file to lasting storage from here.
    static void SetCommitHook(std::function<void()> hook);

    // One action, one durable save: runs `changes`, during which every Save() (also those of
    // nested transactions) is held back, then commits everything changed so far in one SQLite
    // transaction. A crash at any instant leaves all of the action's keys saved or none of them.
    // Returns whether that commit reached the disk. If `changes` throws, nothing is committed
    // here (the changes stay in memory for the next save) and the exception goes on.
    static bool Transaction(const std::function<void()>& changes);
    // A transaction is running.
    static bool InTransaction();
};

} // namespace engine
