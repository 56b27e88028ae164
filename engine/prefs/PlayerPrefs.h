#pragma once
// The key-value preference store. Values live in memory; Save() commits every change in one
// SQLite transaction, so a crash at any instant leaves the previous or the new saved state.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

class PlayerPrefs {
public:
    // Opens (or creates) the store in `dataDir`. A damaged file is set aside and the store starts
    // empty; a file that cannot be written is read and nothing is saved; one that cannot be reached
    // or stays locked is not read (false). SaveProblem() then says why nothing is saved.
    static bool Open(const std::string& dataDir);
    // Saves (waiting a moment for a file another process holds) and closes.
    static void Close();
    // Closes without committing what is not saved yet.
    static void CloseWithoutSaving();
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
    // Commits all changes since the last save as one commit; true when it reached the disk. A save
    // never waits for a file another process holds: it stays queued, in order behind earlier ones,
    // and CommitPending (run after every frame) writes it once the file is free; a save the disk
    // refused is retried the same way. Inside a transaction it only asks for the transaction's
    // commit and returns true.
    static bool Save();
    // Commits queued saves in order; true when none is left. The frame loop runs it after each frame.
    static bool CommitPending();
    static size_t QueuedSaves();
    // Why progress is not reaching the disk ("" while it does, and before any Open): the store could
    // not be opened, cannot be written, the disk is full, the last save failed.
    static std::string SaveProblem();
    // The whole number under `key` as of the last commit that reached the disk.
    static int GetSavedInt(std::string_view key, int defaultValue = 0);
    // Open stops waiting for a locked file as soon as this says so (a stop request).
    static void SetGiveUpCheck(std::function<bool()> check);
    // Runs after every commit that reached the disk (GetSavedInt already shows it): where the file system is not lasting by itself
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

    // Every key with its value as held now (saved or not), in key order: what a recording of a
    // run starts from.
    using Value = std::variant<int, float, std::string>;
    static std::vector<std::pair<std::string, Value>> Entries();
};

} // namespace engine
