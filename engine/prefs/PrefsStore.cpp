/*
 * Keeps preferences in memory and writes them to a SQLite file through a queue of commits. Set and
 * Erase record which keys changed, Save turns that record into one Commit, and CommitPending
 * writes the queue from the front, one transaction each, copying into committed what reached the
 * disk. Open moves a damaged file aside and starts afresh, reads without saving what it cannot
 * write, and leaves alone a file another process holds. With no handle, or with readOnly set,
 * nothing is written. Error codes and texts live in the handle, so they are read before it is
 * closed or used again.
 */
#include "engine/prefs/PrefsStore.h"
#include "engine/core/Debug.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <thread>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace engine {

namespace fs = std::filesystem;

namespace {
bool Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    // SQLite allocates this text. The same reason stays in the handle, where Primary and Why read
    // it.
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}

// The low byte of an extended code is its primary code: 778, a failed write, gives 10, which is
// SQLITE_IOERR.
int Primary(sqlite3* db) { return db ? sqlite3_errcode(db) & 0xff : SQLITE_CANTOPEN; }

// Another connection holds the file: nothing is wrong with it.
bool IsHeld(int rc) { return rc == SQLITE_BUSY || rc == SQLITE_LOCKED; }
// What SQLite says of a file whose pages or header are not a database's.
bool IsDamage(int rc) { return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB; }

int ClampedInt(sqlite3_int64 v, const char* key)
{
    if (v >= INT_MIN && v <= INT_MAX) return int(v);
    int c = v < 0 ? INT_MIN : INT_MAX;
    Debug::LogWarning(std::string("Preference \"") + key + "\" holds " + std::to_string(v) + ", beyond 32 bits; reading " +
                      std::to_string(c));
    return c;
}

float ClampedFloat(double v, const char* key)
{
    // The range is checked before the cast, which is undefined for a double too large for a float.
    // A stored 1e39 becomes FLT_MAX, and so does infinity.
    if (std::isnan(v) || std::fabs(v) <= double(FLT_MAX)) return float(v);
    float c = v < 0 ? -FLT_MAX : FLT_MAX;
    Debug::LogWarning(std::string("Preference \"") + key + "\" holds " + std::to_string(v) +
                      ", beyond the range of a float; reading the largest float");
    return c;
}

bool Exists(const std::string& file)
{
    // With an error code the query does not throw; a path that cannot be examined counts as
    // absent.
    std::error_code ec;
    return fs::exists(fs::path(file), ec);
}
} // namespace

// Queued saves are dropped here without an attempt to write them, so Close has to run first if
// they are to be kept.
PrefsStore::~PrefsStore() { Abandon(); }

void PrefsStore::CloseHandle()
{
    // SQLite refuses to close a handle with unfinalised statements, so code that prepares one must
    // finalise it on each way out. A failed open can leave a handle too, and it is released here
    // as well.
    if (db) sqlite3_close(db);
    db = nullptr;
}

// The values stay in memory, so reads go on working after a close; Open is what clears them.
void PrefsStore::Abandon()
{
    CloseHandle();
    queue.clear();
}

void PrefsStore::Close()
{
    // Looks only at the queue: changes not yet turned into a commit by Save are not written here.
    if (db && !readOnly && !queue.empty()) {
        // A stop request does not cut this wait short: it is what saves the last changes.
        std::function<bool()> check = std::move(giveUp);
        // A moved-from function may still hold something, so it is emptied explicitly.
        giveUp = nullptr;
        // The budget is otherwise zero once the store is open, which makes a save give up on a
        // held file at once.
        busyBudgetMs = CLOSE_WAIT_MS;
        // A recent failure may have put the next try up to a second ahead, and CommitPending would
        // return without writing.
        retryAfter = {};
        CommitPending();
        busyBudgetMs = 0;
        giveUp = std::move(check);
        if (!queue.empty())
            Debug::LogError("Preference store " + path + ": " + std::to_string(queue.size()) +
                            " saves could not be written before closing (" + lastWhy + "); the file keeps its last saved state");
    }
    Abandon();
}

std::string PrefsStore::Why() const
{
    // The text belongs to the handle and changes with its next call, so Why must run right after
    // the failure and before CloseHandle.
    std::string s = db ? sqlite3_errmsg(db) : "cannot open";
    if (int e = db ? sqlite3_system_errno(db) : 0) s += std::string(": ") + std::strerror(e);
    int rc = Primary(db);
    if (rc != SQLITE_FULL && rc != SQLITE_IOERR) return s;
    // SQLite keeps no errno for a short write: what the system says of the folder and the process.
    struct statvfs disk {};
    fs::path folder = fs::path(path).parent_path();
    // The product is taken in double, so large disks cannot overflow it. Below 256 KiB counts as
    // full: 50 free blocks of 4096 bytes are 204800 and qualify, 64 blocks are exactly 262144 and
    // do not.
    if (statvfs(folder.empty() ? "." : folder.c_str(), &disk) == 0 && double(disk.f_bavail) * double(disk.f_frsize) < 256 * 1024.)
        s += "; no space left on its disk";
    struct rlimit limit {};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        s += "; the process has a file-size limit of " + std::to_string((unsigned long long)limit.rlim_cur) + " bytes";
    return s;
}

// Waits for a held file in steps of a few milliseconds, within the budget of the operation.
int PrefsStore::OnBusy(void* self, int count)
{
    auto* s = static_cast<PrefsStore*>(self);
    constexpr int STEP_MS = 5;
    // Returning 0 makes SQLite report the file as busy, 1 makes it try again. count starts at 0
    // for each wait: a budget of 0 stops at once, one of 20 ms sleeps four times and stops at
    // count 4.
    if (count * STEP_MS >= s->busyBudgetMs) return 0;
    if (s->giveUp && s->giveUp()) {
        // SQLite reports a stop request and a spent budget alike; this flag lets Open tell them
        // apart.
        s->gaveUp = true;
        return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(STEP_MS));
    return 1;
}

bool PrefsStore::OpenFile(int flags, const std::string& file)
{
    CloseHandle();
    // SQLite reads the file only when a statement needs it, so a lock or damage usually shows
    // later, in Prepare or Load. After a failed open the handle is kept for Why.
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    // SQLite keeps this pointer, so the object must stay at its address while the handle is open.
    if (db) sqlite3_busy_handler(db, &PrefsStore::OnBusy, this);
    return rc == SQLITE_OK;
}

bool PrefsStore::Prepare()
{
    // Rollback journal with full syncs: a commit is on disk when Save returns.
    return Exec(db, "PRAGMA journal_mode=DELETE") && Exec(db, "PRAGMA synchronous=FULL") &&
           Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                    "ival INTEGER, fval REAL, sval TEXT)");
}

// The text continues a sentence about the file, as in "is not a regular file". It returns false so
// that Open can pass the result straight on.
bool PrefsStore::Unusable(const std::string& what)
{
    CloseHandle();
    values.clear();
    committed.clear();
    problem = "the file " + what;
    Debug::LogError("Preference store " + path + " " + what + "; playing without saving");
    return false;
}

bool PrefsStore::SetAside(const std::string& why)
{
    CloseHandle();
    values.clear();
    // The time in the name keeps an earlier damaged file from being overwritten by this one.
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    std::string aside = path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    fs::rename(fs::path(path), fs::path(aside), ec);
    if (ec) {
        problem = "the file is damaged and could not be moved aside";
        Debug::LogError("Preference store " + path + " is damaged (" + why + ") and could not be moved aside (" + ec.message() +
                        "); playing without saving");
        return false;
    }
    // Its journal belongs to it: left behind it would be rolled back into the new file.
    if (Exists(path + "-journal")) {
        fs::rename(fs::path(path + "-journal"), fs::path(aside + "-journal"), ec);
        if (ec) {
            problem = "the journal of a damaged file could not be moved aside";
            Debug::LogError("Preference store " + path + " is damaged (" + why + "); moved it to " + aside +
                            " but its journal could not follow (" + ec.message() + "); playing without saving");
            return false;
        }
    }
    Debug::LogError("Preference store " + path + " is damaged (" + why + "); moved it to " + aside +
                    " and starting with empty preferences");
    // The path is now free, so Open can go round again and create a new file there.
    return true;
}

// The file can be read but not written in place. A journal left by an interrupted write is rolled
// back in a private copy, so what is read is the last commit and not a half-written one.
bool PrefsStore::ReadLastCommitted(const std::string& why)
{
    CloseHandle();
    values.clear();
    // Set before reading, so Save and CommitPending refuse to write whether or not the read
    // succeeds.
    readOnly = true;
    problem = "the file cannot be written (" + why + ")";
    bool read = false;
    if (Exists(path + "-journal")) {
        std::error_code ec;
        fs::path tmp = fs::temp_directory_path(ec);
        if (!ec) {
            auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
            // Process id and time keep two running games from sharing a folder.
            fs::path dir = tmp / ("dartslice-prefs-" + std::to_string(getpid()) + "-" + std::to_string(stamp));
            fs::create_directories(dir, ec);
            std::string copy = (dir / "prefs.db").string();
            if (!ec) fs::copy_file(fs::path(path), fs::path(copy), ec);
            // SQLite finds a journal by the database's name plus "-journal", so the copy has to
            // follow the same pattern.
            if (!ec) fs::copy_file(fs::path(path + "-journal"), fs::path(copy + "-journal"), ec);
            // The copies keep the modes of the originals: the rollback has to write them.
            if (!ec) fs::permissions(copy, fs::perms::owner_read | fs::perms::owner_write, ec);
            if (!ec) fs::permissions(copy + "-journal", fs::perms::owner_read | fs::perms::owner_write, ec);
            if (!ec && OpenFile(SQLITE_OPEN_READWRITE, copy)) read = Load(false);
            CloseHandle();
            // The handle is closed first, as it still uses these files. The error code is
            // overwritten here, but the outcome is already in read.
            fs::remove_all(dir, ec);
        }
    } else if (OpenFile(SQLITE_OPEN_READONLY, path)) {
        read = Load(false);
        CloseHandle();
    }
    if (!read) {
        // A read that broke off midway may have left some rows behind.
        values.clear();
        Debug::LogError("Preference store " + path + " cannot be written (" + why +
                        ") nor read; playing from empty preferences, saving nothing");
        return false;
    }
    committed = values;
    Debug::LogError("Preference store " + path + " cannot be written (" + why +
                    "); playing on from what it holds, saving nothing");
    return true;
}

bool PrefsStore::Open(const std::string& file)
{
    // The object can be opened again on another file, so the state of the last one is cleared
    // first; commits still queued for it are dropped.
    Abandon();
    path = file;
    values.clear();
    committed.clear();
    dirty.clear();
    removed.clear();
    clearAll = false;
    readOnly = false;
    problem.clear();
    gaveUp = false;
    retryAfter = {};

    // The path comes from outside: every check here reports instead of throwing.
    std::error_code ec;
    fs::file_status st = fs::status(fs::path(file), ec);
    // A missing file may set the error code too, but that is just a first start, so the type is
    // checked as well.
    if (ec && st.type() != fs::file_type::not_found) return Unusable("cannot be reached (" + ec.message() + ")");
    fs::path folder = fs::path(file).parent_path();
    if (st.type() == fs::file_type::not_found) {
        if (!folder.empty()) fs::create_directories(folder, ec);
        if (ec) return Unusable("cannot be made: its folder cannot be created (" + ec.message() + ")");
    } else if (st.type() != fs::file_type::regular) {
        return Unusable("is not a regular file");
    }

    // The first round may move a damaged file aside; the second then starts with a new one. Damage
    // in the second round ends the attempt instead of moving files again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Opening may wait for a lock; the budget goes back to zero on success, so later saves do
        // not stall a frame.
        busyBudgetMs = lockWaitMs;
        bool opened = OpenFile(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, file);
        bool ok = false;
        if (opened) {
            // SQLite falls back to reading when a file is write-protected even though writing was
            // asked for. Creating the table would fail then, so only Load runs.
            readOnly = sqlite3_db_readonly(db, "main") == 1;
            ok = readOnly ? Load(false) : Prepare() && Load(true);
        }
        if (ok) {
            busyBudgetMs = 0;
            committed = values;
            if (readOnly) {
                CloseHandle();
                problem = "the file cannot be written (it is read-only)";
                Debug::LogError("Preference store " + path +
                                " cannot be written (it is read-only); playing on from what it holds, saving nothing");
            } else if (access((folder.empty() ? std::string(".") : folder.string()).c_str(), W_OK | X_OK) != 0) {
                // SQLite makes its journal beside the file: no save could begin.
                std::string why = std::string("its folder cannot be written: ") + std::strerror(errno);
                // The system's reason is already copied into the text above, because closing the
                // handle may change errno.
                CloseHandle();
                readOnly = true;
                problem = "the file cannot be written (" + why + ")";
                Debug::LogError("Preference store " + path + " cannot be written (" + why +
                                "); playing on from what it holds, saving nothing");
            }
            // True also when nothing can be saved: the values are readable, and problem carries
            // the reason.
            return true;
        }
        // Code and text are taken now because the branches below close the handle.
        int rc = Primary(db);
        std::string why = Why();
        // Tested ahead of the held case, which has the same error code but would log that the full
        // wait had passed.
        if (gaveUp) {
            CloseHandle();
            values.clear();
            problem = "the file is locked by another process";
            Debug::LogError("Preference store " + file + ": stopped waiting for the lock of another process (" + why +
                            "); nothing read, playing without saving");
            return false;
        }
        if (IsHeld(rc)) {
            // Healthy but held: setting it aside would lose the player's progress. Nothing is
            // read or written; the next start tries again.
            CloseHandle();
            values.clear();
            problem = "the file is locked by another process";
            Debug::LogError("Preference store " + file + " is locked by another process (" + why + ") after waiting " +
                            std::to_string(lockWaitMs) + " ms; playing without saving");
            return false;
        }
        // Load fills damage where SQLite itself reports no error, such as a failed integrity
        // check, so the code alone is not enough.
        if (IsDamage(rc) || !damage.empty()) {
            if (attempt == 0 && SetAside(damage.empty() ? why : damage)) continue;
            // SetAside has already recorded and logged why it could not move the file.
            if (attempt == 0) return false;
            return Unusable("cannot be used (" + why + ")");
        }
        if (!opened) return Unusable("cannot be opened (" + why + ")");
        // Not damaged: a file or folder that cannot be written, a full disk, a size limit.
        return ReadLastCommitted(why);
    }
    return false;
}

// On failure damage is set if the content is at fault; otherwise the handle's error code tells the
// reason. Rows read before a failure stay in values, so callers clear it. With createTable false a
// missing table counts as an empty store.
bool PrefsStore::Load(bool createTable)
{
    damage.clear();
    // A full integrity check catches a truncated or overwritten file before we trust it.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    int rc = sqlite3_step(st);
    // The text is copied before finalising frees it. A sound file gives the one row "ok";
    // otherwise the first complaint is kept.
    std::string verdict = rc == SQLITE_ROW ? std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) ?: "") : "";
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) return false;
    if (verdict != "ok") {
        damage = "integrity check: " + verdict.substr(0, 200);
        return false;
    }

    if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK) {
        // SQLITE_ERROR here means the query does not fit the tables, for example a missing column.
        // Other codes, such as a held file, are left for Open to sort out.
        if (Primary(db) != SQLITE_ERROR) return false;
        // A sound database whose table this game can neither read nor write; with no table at
        // all (a read-only file made elsewhere) there is simply nothing stored.
        if (!createTable && std::string(sqlite3_errmsg(db)).find("no such table") != std::string::npos) return true;
        damage = std::string("its table has another layout: ") + sqlite3_errmsg(db);
        return false;
    }
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        int kind = sqlite3_column_int(st, 1);
        if (kind < 0 || kind > 2) {
            // Written by something else: the value is read from whichever column holds one.
            kind = sqlite3_column_type(st, 2) != SQLITE_NULL ? 0 : sqlite3_column_type(st, 3) != SQLITE_NULL ? 1 : 2;
            Debug::LogWarning(std::string("Preference \"") + k + "\" has an unknown kind; reading it as " +
                              (kind == 0 ? "a whole number" : kind == 1 ? "a number" : "text"));
        }
        // Kinds 0, 1 and 2 have their values in columns 2, 3 and 4 of the query.
        if (sqlite3_column_type(st, 2 + kind) == SQLITE_NULL) {
            // Read as 0 or "" it would look like a value the game saved.
            Debug::LogWarning(std::string("Preference \"") + k + "\" holds no value (NULL); reading it as absent");
            continue;
        }
        // Read as 64 bits so that a larger number is seen and clamped; the 32-bit call would
        // silently cut it.
        if (kind == 0) values[k] = ClampedInt(sqlite3_column_int64(st, 2), k);
        else if (kind == 1) values[k] = ClampedFloat(sqlite3_column_double(st, 3), k);
        else {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            // Asked for after the text, so it is the length of that text. With it a string that
            // contains a zero byte is kept whole.
            int n = sqlite3_column_bytes(st, 4);
            values[k] = std::string(s ? s : "", size_t(n));
        }
    }
    sqlite3_finalize(st);
    // Only SQLITE_DONE means that the rows were read to the end; a step that failed ends the loop
    // as well.
    return rc == SQLITE_DONE;
}

// The pointer leads into values: it goes stale when the key is erased or the store is cleared, and
// a Set on the key changes what it shows.
const PrefsStore::Value* PrefsStore::Find(const std::string& key) const
{
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

const PrefsStore::Value* PrefsStore::FindCommitted(const std::string& key) const
{
    // Changes still waiting in the queue do not show here.
    auto it = committed.find(key);
    return it == committed.end() ? nullptr : &it->second;
}

void PrefsStore::Set(const std::string& key, Value v)
{
    values[key] = std::move(v);
    // A key is in dirty or in removed but not in both, so a key erased and set again before a save
    // is only written.
    dirty.insert(key);
    removed.erase(key);
}

void PrefsStore::Erase(const std::string& key)
{
    // An absent key leaves no mark. A key set but not yet saved does, and deleting a row that is
    // not there does no harm.
    if (values.erase(key)) {
        dirty.erase(key);
        removed.insert(key);
    }
}

void PrefsStore::EraseAll()
{
    values.clear();
    // Emptying the whole table covers the earlier marks. Keys set after this are written after the
    // emptying, so they survive.
    dirty.clear();
    removed.clear();
    clearAll = true;
}

bool PrefsStore::Save()
{
    // The changes stay marked, and reads still see them.
    if (!db || readOnly) return false;
    if (!dirty.empty() || !removed.empty() || clearAll) {
        Commit c;
        c.clearAll = clearAll;
        // A moved-from set has no promised content, so removed is cleared explicitly below.
        c.deletes = std::move(removed);
        for (const auto& k : dirty)
            if (auto it = values.find(k); it != values.end()) c.puts.emplace(k, it->second);
        dirty.clear();
        removed.clear();
        clearAll = false;
        // The queue is capped so that a file held for long cannot make it grow without end.
        if (queue.size() >= MAX_QUEUED) {
            // Merged into the newest: the file still goes from one whole state to the next.
            Commit& last = queue.back();
            // What the newest commit held would be wiped by this one, so it starts again from
            // nothing.
            if (c.clearAll) last = Commit{};
            last.clearAll = last.clearAll || c.clearAll;
            // Deletes go first and puts second, as in Write. If the newest commit sets "coins" to
            // 5 and this one deletes it, only the delete remains; if this one sets it to 7, only
            // the put of 7 remains.
            for (const auto& k : c.deletes) {
                last.puts.erase(k);
                last.deletes.insert(k);
            }
            for (auto& [k, v] : c.puts) {
                last.deletes.erase(k);
                last.puts[k] = std::move(v);
            }
        } else {
            queue.push_back(std::move(c));
        }
        // A new save is worth a try at once, whatever made the last one fail.
        retryAfter = {};
    }
    // Runs even when nothing changed, so true means that earlier queued saves have reached the
    // disk too.
    return CommitPending();
}

bool PrefsStore::CommitPending()
{
    if (!db || readOnly) return queue.empty();
    if (queue.empty()) return true;
    // Only a failed write sets this time, so a merely held file is tried again on each call.
    if (std::chrono::steady_clock::now() < retryAfter) return false;
    while (!queue.empty()) {
        // The commit stays at the front until it is written, so a failure loses nothing and later
        // ones cannot overtake it.
        Outcome o = Write(queue.front());
        if (o == Outcome::Held) {
            // The flag keeps this to one warning for as long as the file stays held.
            if (!held) Debug::LogWarning("Preference store " + path + " is held by another process (" + lastWhy +
                                         "); saves wait in order until it is free");
            held = true;
            return false;
        }
        if (o == Outcome::Failed) {
            std::string now = "the last save failed (" + lastWhy + ")";
            // The same reason is logged once, not at each retry; a different one is logged again.
            if (now != problem)
                Debug::LogError("Preference store " + path + ": save failed (" + lastWhy +
                                "); progress is not being saved, trying again every second");
            problem = now;
            retryAfter = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            return false;
        }
        Commit c = std::move(queue.front());
        queue.pop_front();
        // The same order as in Write: clear, deletes, puts. Another order would make committed
        // differ from the file.
        if (c.clearAll) committed.clear();
        for (const auto& k : c.deletes) committed.erase(k);
        for (auto& [k, v] : c.puts) committed[k] = std::move(v);
        if (!problem.empty() || held) {
            if (!problem.empty()) Debug::Log("Preference store " + path + " takes saves again");
            problem.clear();
            held = false;
        }
        // Runs once for each commit, so a queue of three that empties here calls it three times.
        if (onCommit) onCommit();
    }
    return true;
}

PrefsStore::Outcome PrefsStore::Write(const Commit& c)
{
    // Takes the write lock up front, so another writer is noticed before any row is touched. No
    // transaction began if this fails, so there is nothing to roll back.
    if (!Exec(db, "BEGIN IMMEDIATE")) {
        lastWhy = Why();
        return IsHeld(Primary(db)) ? Outcome::Held : Outcome::Failed;
    }
    bool ok = true;
    if (c.clearAll) ok = Exec(db, "DELETE FROM prefs");
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    // After a failure the remaining calls are skipped, so the handle still holds the first error
    // when failed reads it.
    ok = ok && sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)",
                                  -1, &put, nullptr) == SQLITE_OK;
    int rc = SQLITE_OK;
    // The reason is read at the failing call: finalising and rolling back reset it.
    auto failed = [&] {
        rc = Primary(db);
        lastWhy = Why();
        return false;
    };
    if (!ok) failed();
    for (auto it = c.deletes.begin(); ok && it != c.deletes.end(); ++it) {
        sqlite3_bind_text(del, 1, it->c_str(), int(it->size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(del) == SQLITE_DONE || failed();
        // A statement must be reset before the next key can be bound to it.
        sqlite3_reset(del);
    }
    for (auto it = c.puts.begin(); ok && it != c.puts.end(); ++it) {
        sqlite3_bind_text(put, 1, it->first.c_str(), int(it->first.size()), SQLITE_TRANSIENT);
        const Value& v = it->second;
        // The kind on disk is the position in the variant: 0 whole number, 1 number, 2 text. Load
        // relies on it, so reordering the alternatives would misread files already saved.
        sqlite3_bind_int(put, 2, int(v.index()));
        // Bindings outlast a reset, so unused columns are set to NULL; otherwise the value of the
        // row before would be written again.
        if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(put, 3, *i); else sqlite3_bind_null(put, 3);
        if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(put, 4, double(*f)); else sqlite3_bind_null(put, 4);
        if (auto* s = std::get_if<std::string>(&v)) sqlite3_bind_text(put, 5, s->data(), int(s->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(put, 5);
        ok = sqlite3_step(put) == SQLITE_DONE || failed();
        sqlite3_reset(put);
    }
    // Finalising a null pointer does nothing, so this also covers a statement that was not
    // prepared.
    sqlite3_finalize(del);
    sqlite3_finalize(put);
    // A commit can still find the file busy when another process is reading it; the result is then
    // Held and the whole commit is tried again later.
    if (ok) ok = Exec(db, "COMMIT") || failed();
    if (ok) return Outcome::Done;
    // Puts the file back to its last state and leaves the handle ready for the next BEGIN. The
    // outcome uses the saved code, since this call replaces the one in the handle.
    Exec(db, "ROLLBACK");
    return IsHeld(rc) ? Outcome::Held : Outcome::Failed;
}

} // namespace engine
