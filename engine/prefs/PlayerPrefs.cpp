/*
 * Typed preference reads and writes pass through here to one process-wide store, which keeps them
 * in memory until a save. A getter gives the caller's default for an absent key and tries to
 * convert a value of another kind, warning once per key. Transactions nest by a depth counter:
 * while it is above zero Save only returns true, and the save after the outermost one commits what
 * has changed. The commit hook and the give-up check are kept outside the store, so they can be
 * set before Open.
 */
#include "engine/prefs/PlayerPrefs.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/prefs/PrefsStore.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>

namespace engine {

namespace {
// Built on first use, so the order in which static objects are initialised does not matter.
PrefsStore& Store()
{
    static PrefsStore s;
    return s;
}
// Keys whose stored value was of another kind and has been reported, once per key and run.
std::set<std::string, std::less<>>& Reported()
{
    static std::set<std::string, std::less<>> r;
    return r;
}
int g_transactionDepth = 0;
StaticReset g_reset([] {
    // Closing the store still writes commits already queued, but changes that no Save has picked
    // up are dropped.
    Store().Close();
    Reported().clear();
    g_transactionDepth = 0;
});

const char* KindName(const PrefsStore::Value& v)
{
    return std::holds_alternative<int>(v) ? "the whole number" : std::holds_alternative<float>(v) ? "the number" : "the text";
}

std::string Shown(const PrefsStore::Value& v)
{
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
    return "\"" + Debug::Excerpt(std::get<std::string>(v), 80) + "\"";
}

// Reported before the game can write the key again: the line still shows what was stored.
void Report(std::string_view key, const PrefsStore::Value& v, const char* wanted, const std::string& outcome)
{
    // A getter that runs each frame logs one line: emplace fails for a key already in the set.
    // Open empties the set.
    if (!Reported().emplace(key).second) return;
    Debug::LogWarning("Preference \"" + std::string(key) + "\" holds " + KindName(v) + " " + Shown(v) + " where " + wanted +
                      " belongs; " + outcome);
}

// A whole number or a number in text: "500", " 42 ", "500.0", "1e3".
std::optional<double> NumberInText(const std::string& s)
{
    const char* b = s.c_str();
    char* e = nullptr;
    // strtod sets errno only on failure, so an old ERANGE would otherwise reject a good number.
    errno = 0;
    double d = std::strtod(b, &e);
    if (e == b || errno == ERANGE) return std::nullopt;
    while (*e == ' ' || *e == '\t' || *e == '\n' || *e == '\r') ++e;
    // Anything but white space after the number rejects the text: "500 points" stops at the p.
    // "inf" and "nan" parse, so they are turned away here.
    if (*e != '\0' || !std::isfinite(d)) return std::nullopt;
    return d;
}

// Rounded and kept to 32 bits.
int ClampedInt(double d)
{
    // The limits are tested before the conversion, which is undefined for a value outside int.
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. NaN passes both tests, so
    // callers must filter it first.
    if (d <= double(INT_MIN)) return INT_MIN;
    if (d >= double(INT_MAX)) return INT_MAX;
    return int(std::lround(d));
}

std::function<void()>& CommitHook()
{
    static std::function<void()> hook;
    return hook;
}
std::function<bool()>& GiveUpCheck()
{
    static std::function<bool()> check;
    return check;
}
// Tells a store that was not asked for yet from one that failed to open; SaveProblem stays silent
// for the first.
bool g_openTried = false;
StaticReset g_resetOpen([] { g_openTried = false; });
} // namespace

bool PlayerPrefs::Open(const std::string& dataDir)
{
    Reported().clear();
    g_openTried = true;
    Store().SetGiveUpCheck(GiveUpCheck());
    // The hook is looked up at each commit, so one set after Open still runs. The give-up check
    // above is copied instead, which is why SetGiveUpCheck hands it over again.
    Store().onCommit = [] {
        if (CommitHook()) CommitHook()();
    };
    return Store().Open((std::filesystem::path(dataDir) / "prefs.db").string());
}

void PlayerPrefs::Close()
{
    // This goes to the store directly, so a running transaction does not hold it back. It must
    // come before Close, which writes only what is already queued.
    if (Store().IsOpen()) Store().Save();
    Store().Close();
}

void PlayerPrefs::CloseWithoutSaving() { Store().Abandon(); }

bool PlayerPrefs::IsOpen() { return Store().IsOpen(); }
std::string PlayerPrefs::FilePath() { return Store().Path(); }

// A value stored as another kind (by an older build, another tool, a hand edit) is converted
// when it converts, and reported once either way.
int PlayerPrefs::GetInt(std::string_view key, int def)
{
    auto* v = Store().Find(std::string(key));
    if (!v) return def;
    if (auto* i = std::get_if<int>(v)) return *i;
    std::optional<double> d;
    if (auto* f = std::get_if<float>(v)) d = std::isfinite(*f) ? std::optional<double>(*f) : std::nullopt;
    else d = NumberInText(std::get<std::string>(*v));
    if (!d) {
        Report(key, *v, "a whole number", "reading " + std::to_string(def));
        return def;
    }
    // Text "3e9" reads as 2147483647, and a stored 2.5 as 3.
    int converted = ClampedInt(*d);
    Report(key, *v, "a whole number", "reading " + std::to_string(converted));
    return converted;
}

float PlayerPrefs::GetFloat(std::string_view key, float def)
{
    auto* v = Store().Find(std::string(key));
    if (!v) return def;
    if (auto* f = std::get_if<float>(v)) return *f;
    std::optional<double> d;
    if (auto* i = std::get_if<int>(v)) d = double(*i);
    else d = NumberInText(std::get<std::string>(*v));
    // Text such as "1e39" is finite as a double but too large for a float, so it gives the
    // default.
    if (!d || std::fabs(*d) > double(FLT_MAX)) {
        Report(key, *v, "a number", "reading " + std::to_string(def));
        return def;
    }
    Report(key, *v, "a number", "reading " + std::to_string(float(*d)));
    return float(*d);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def)
{
    auto* v = Store().Find(std::string(key));
    if (!v) return std::string(def);
    if (auto* s = std::get_if<std::string>(v)) return *s;
    std::string text = std::holds_alternative<int>(*v) ? std::to_string(std::get<int>(*v)) : std::to_string(std::get<float>(*v));
    Report(key, *v, "text", "reading \"" + text + "\"");
    return text;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Store().Set(std::string(key), value); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().Set(std::string(key), value); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Store().Set(std::string(key), std::string(value)); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().Find(std::string(key)) != nullptr; }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().Erase(std::string(key)); }
void PlayerPrefs::DeleteAll() { Store().EraseAll(); }

bool PlayerPrefs::Save()
{
    if (!Store().IsOpen()) return false;
    if (g_transactionDepth > 0) return true; // the outermost transaction commits
    return Store().Save();
}

bool PlayerPrefs::CommitPending() { return Store().CommitPending(); }

size_t PlayerPrefs::QueuedSaves() { return Store().QueuedCommits(); }

std::string PlayerPrefs::SaveProblem()
{
    if (!g_openTried) return {};
    if (!Store().SaveProblem().empty()) return Store().SaveProblem();
    return Store().IsOpen() ? std::string() : std::string("the store is not open");
}

// Unlike GetInt this converts and reports nothing: a number or text under the key gives the
// default.
int PlayerPrefs::GetSavedInt(std::string_view key, int def)
{
    auto* v = Store().FindCommitted(std::string(key));
    return v && std::holds_alternative<int>(*v) ? std::get<int>(*v) : def;
}

void PlayerPrefs::SetGiveUpCheck(std::function<bool()> check)
{
    GiveUpCheck() = std::move(check);
    Store().SetGiveUpCheck(GiveUpCheck());
}

void PlayerPrefs::SetCommitHook(std::function<void()> hook) { CommitHook() = std::move(hook); }

bool PlayerPrefs::InTransaction() { return g_transactionDepth > 0; }

bool PlayerPrefs::Transaction(const std::function<void()>& changes)
{
    struct Depth {
        Depth() { ++g_transactionDepth; }
        // The destructor also runs when the changes throw, so the count cannot stay raised and
        // block later saves.
        ~Depth() { --g_transactionDepth; }
    };
    {
        Depth inside;
        if (changes) changes();
    }
    // The block above has to end first: with the count still raised Save would commit nothing. In
    // a nested call it falls from 2 to 1, and the commit is left to the outer one.
    return Save();
}

std::vector<std::pair<std::string, PlayerPrefs::Value>> PlayerPrefs::Entries()
{
    const auto& values = Store().Values();
    return {values.begin(), values.end()};
}

} // namespace engine
