/*
 * Keeps the preferences in a map and mirrors them to an SQLite table. Open checks the file and
 * loads every row; after that Find, Set and Erase touch only memory, while dirty, removed and
 * clearAll record how it differs from the table. Save writes that difference in one transaction
 * and forgets it only after the commit. With no open database the map still works, but Save fails.
 */
#include "engine/prefs/PrefsStore.h"
#include "engine/core/Debug.h"

#include <sqlite3.h>

#include <cfloat>
#include <chrono>
#include <climits>
#include <cmath>
#include <filesystem>

namespace engine {

namespace {
// The error text is freed here; callers that want it ask sqlite3_errmsg before using the
// connection again.
bool Exec(sqlite3* db, const char* sql)
{
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    return rc == SQLITE_OK;
}

// Another connection holds the file: nothing is wrong with it.
bool IsLocked(sqlite3* db)
{
    // The low byte is the primary code: the extended SQLITE_BUSY_SNAPSHOT, 517, becomes 5,
    // SQLITE_BUSY.
    int rc = sqlite3_errcode(db) & 0xff;
    return rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
}

int ClampedInt(sqlite3_int64 v, const char* key)
{
    // SQLite integers have 64 bits: 3000000000 is read as 2147483647 with a warning.
    if (v >= INT_MIN && v <= INT_MAX) return int(v);
    int c = v < 0 ? INT_MIN : INT_MAX;
    Debug::LogWarning(std::string("Preference \"") + key + "\" holds " + std::to_string(v) + ", beyond 32 bits; reading " +
                      std::to_string(c));
    return c;
}

float ClampedFloat(double v, const char* key)
{
    // NaN passes through unchanged, while infinities are clamped like other values too large for a
    // float.
    if (std::isnan(v) || std::fabs(v) <= double(FLT_MAX)) return float(v);
    float c = v < 0 ? -FLT_MAX : FLT_MAX;
    Debug::LogWarning(std::string("Preference \"") + key + "\" holds " + std::to_string(v) +
                      ", beyond the range of a float; reading the largest float");
    return c;
}
} // namespace

PrefsStore::~PrefsStore() { Close(); }

// Drops the connection without saving; the map and the pending changes stay in memory. Repeated
// calls do nothing.
void PrefsStore::Close()
{
    if (db) sqlite3_close(db);
    db = nullptr;
}

// Must run before Load, whose SELECT needs the table even in a new file. SQLite reads the file
// lazily, so one that is no database can pass the open call and fail only here.
bool PrefsStore::Prepare()
{
    // Rollback journal with full syncs: a commit is on disk when Save returns.
    return Exec(db, "PRAGMA journal_mode=DELETE") && Exec(db, "PRAGMA synchronous=FULL") &&
           Exec(db, "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                    "ival INTEGER, fval REAL, sval TEXT)");
}

void PrefsStore::SetAside(const char* why)
{
    // The connection must be closed before its file is renamed.
    Close();
    auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    std::string aside = path + ".damaged-" + std::to_string(stamp);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    // A leftover rollback journal would otherwise be taken for that of the new file at the same
    // path.
    std::filesystem::remove(path + "-journal", ec);
    Debug::LogError("Preference store " + path + " is damaged (" + why + "); moved it to " + aside +
                    " and starting with empty preferences");
}

bool PrefsStore::Open(const std::string& file)
{
    Close();
    path = file;
    values.clear();
    dirty.clear();
    removed.clear();
    clearAll = false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
    // The first round may set a damaged file aside, and the second then starts with a new one. A
    // failure in the second round is final, so files are not set aside endlessly.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            // Copied into a string, because SetAside closes the connection that owns the message.
            // SQLite usually returns a handle even when opening fails, so db can be non-null here.
            std::string why = db ? sqlite3_errmsg(db) : "cannot open";
            if (attempt == 0 && std::filesystem::exists(file)) { SetAside(why.c_str()); continue; }
            Debug::LogError("Preference store " + file + " cannot be opened: " + why);
            Close();
            return false;
        }
        sqlite3_busy_timeout(db, lockWaitMs);
        if (Prepare() && Load()) {
            // Opening may wait lockWaitMs; later saves use this shorter limit.
            sqlite3_busy_timeout(db, SAVE_WAIT_MS);
            return true;
        }
        std::string why = sqlite3_errmsg(db);
        if (IsLocked(db)) {
            // Healthy but held: setting it aside would lose the player's progress. Nothing is
            // read or written; the next start tries again.
            Debug::LogError("Preference store " + file + " is locked by another process (" + why + ") after waiting " +
                            std::to_string(lockWaitMs) + " ms; playing without saving");
            Close();
            // Load may have stopped halfway, so the rows it had already read are dropped.
            values.clear();
            return false;
        }
        if (attempt == 0) { SetAside(why.c_str()); values.clear(); continue; }
        Debug::LogError("Preference store " + file + " cannot be used: " + why);
        Close();
        return false;
    }
    return false;
}

bool PrefsStore::Load()
{
    // A full integrity check catches a truncated or overwritten file before we trust it.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return false;
    // quick_check gives a single row "ok" for a sound file and descriptions of the problems
    // otherwise.
    bool ok = sqlite3_step(st) == SQLITE_ROW &&
              std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) ?: "") == "ok";
    sqlite3_finalize(st);
    if (!ok) return false;

    if (sqlite3_prepare_v2(db, "SELECT key, kind, ival, fval, sval FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (!k) continue;
        int kind = sqlite3_column_int(st, 1);
        // Kinds are the indexes of the Value variant, as Save writes them: 0 int, 1 float, 2
        // string. Reordering the variant would change the meaning of existing files.
        if (kind < 0 || kind > 2) {
            // Written by something else: the value is read from whichever column holds one.
            kind = sqlite3_column_type(st, 2) != SQLITE_NULL ? 0 : sqlite3_column_type(st, 3) != SQLITE_NULL ? 1 : 2;
            Debug::LogWarning(std::string("Preference \"") + k + "\" has an unknown kind; reading it as " +
                              (kind == 0 ? "a whole number" : kind == 1 ? "a number" : "text"));
        }
        if (kind == 0) values[k] = ClampedInt(sqlite3_column_int64(st, 2), k);
        else if (kind == 1) values[k] = ClampedFloat(sqlite3_column_double(st, 3), k);
        else {
            const char* s = reinterpret_cast<const char*>(sqlite3_column_text(st, 4));
            // Asked after column_text, so it is the byte length of that UTF-8 text; using it keeps
            // embedded zero bytes. A NULL column gives length 0 and an empty string.
            int n = sqlite3_column_bytes(st, 4);
            values[k] = std::string(s ? s : "", size_t(n));
        }
    }
    sqlite3_finalize(st);
    // Any other code means that reading broke off, and Open must not accept a partial map.
    return rc == SQLITE_DONE;
}

// The pointer leads into the map: it is valid until the key is erased or the map is cleared, and a
// Set of the same key changes what it points to.
const PrefsStore::Value* PrefsStore::Find(const std::string& key) const
{
    auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

void PrefsStore::Set(const std::string& key, Value v)
{
    values[key] = std::move(v);
    dirty.insert(key);
    // A key is never in both dirty and removed, so the order of the two loops in Save cannot undo
    // a change.
    removed.erase(key);
}

void PrefsStore::Erase(const std::string& key)
{
    // An unknown key records nothing, so erasing it does not cause a write.
    if (values.erase(key)) {
        dirty.erase(key);
        removed.insert(key);
    }
}

void PrefsStore::EraseAll()
{
    values.clear();
    dirty.clear();
    removed.clear();
    // Replaces the separate records, since the whole table will be emptied. Values set afterwards
    // go to dirty and are inserted after that DELETE.
    clearAll = true;
}

bool PrefsStore::Save()
{
    if (!db) return false;
    if (dirty.empty() && removed.empty() && !clearAll) return true;
    // IMMEDIATE takes the write lock now, so waiting for another process happens before any row is
    // changed.
    if (!Exec(db, "BEGIN IMMEDIATE")) {
        Debug::LogError(std::string("Preference store: cannot begin a save: ") + sqlite3_errmsg(db));
        return false;
    }
    bool ok = true;
    if (clearAll) ok = Exec(db, "DELETE FROM prefs");
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* put = nullptr;
    // After a failure the remaining steps are skipped and the statements may stay null, which
    // sqlite3_finalize accepts.
    ok = ok && sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &del, nullptr) == SQLITE_OK;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5)",
                                  -1, &put, nullptr) == SQLITE_OK;
    for (auto it = removed.begin(); ok && it != removed.end(); ++it) {
        sqlite3_bind_text(del, 1, it->c_str(), int(it->size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(del) == SQLITE_DONE;
        sqlite3_reset(del);
    }
    for (auto it = dirty.begin(); ok && it != dirty.end(); ++it) {
        auto vit = values.find(*it);
        if (vit == values.end()) continue;
        sqlite3_bind_text(put, 1, it->c_str(), int(it->size()), SQLITE_TRANSIENT);
        const Value& v = vit->second;
        // The row stores the kind and fills only its matching value column; the other two are
        // NULL.
        sqlite3_bind_int(put, 2, int(v.index()));
        if (auto* i = std::get_if<int>(&v)) sqlite3_bind_int64(put, 3, *i); else sqlite3_bind_null(put, 3);
        if (auto* f = std::get_if<float>(&v)) sqlite3_bind_double(put, 4, double(*f)); else sqlite3_bind_null(put, 4);
        if (auto* s = std::get_if<std::string>(&v)) sqlite3_bind_text(put, 5, s->data(), int(s->size()), SQLITE_TRANSIENT);
        else sqlite3_bind_null(put, 5);
        ok = sqlite3_step(put) == SQLITE_DONE;
        sqlite3_reset(put);
    }
    sqlite3_finalize(del);
    sqlite3_finalize(put);
    if (ok) ok = Exec(db, "COMMIT");
    if (!ok) {
        // Logged before ROLLBACK, which would replace the connection's error message.
        Debug::LogError(std::string("Preference store: save failed: ") + sqlite3_errmsg(db));
        Exec(db, "ROLLBACK");
        return false; // the changes stay pending and go out with the next save
    }
    dirty.clear();
    removed.clear();
    clearAll = false;
    return true;
}

} // namespace engine
