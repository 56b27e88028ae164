/*
 * Sends log lines to stderr and to the live captures, holding back repeats. Debug::Write first
 * feeds the captures of kind Every, then counts the line, and only lines that pass the count reach
 * the Written captures and stderr. Captures register themselves in a shared list for as long as
 * they live.
 */
#include "engine/core/Debug.h"

#include "engine/core/Statics.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace engine {

namespace {
std::vector<LogCapture*>& Captures()
{
    static std::vector<LogCapture*> c;
    return c;
}
bool g_echo = true;
LogLevel g_echoLevel = LogLevel::Info;

// How often each line was written, for holding back repeats. Bounded: when full it starts over,
// so a run that logs ever new lines does not grow.
constexpr size_t MAX_REMEMBERED_LINES = 2048;
std::map<std::pair<LogLevel, std::string>, long, std::less<>>& Repeats()
{
    static std::map<std::pair<LogLevel, std::string>, long, std::less<>> r;
    return r;
}
StaticReset g_reset([] { Repeats().clear(); });

// Strips trailing zeros: 1000 shrinks to 1 and passes, 300 stops at 3 and fails.
bool IsPowerOfTen(long n)
{
    while (n >= 10 && n % 10 == 0) n /= 10;
    return n == 1;
}
} // namespace

const char* LogLevelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Debug::Log(std::string_view text) { Write(LogLevel::Info, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::Warning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::Error, text); }

void Debug::Write(LogLevel level, std::string_view text)
{
    for (LogCapture* c : Captures())
        if (c->kind == LogCapture::Kind::Every) c->entries.push_back({level, std::string(text)});

    auto& repeats = Repeats();
    // The level is part of the key, so the same text as a warning and as an error is counted
    // separately.
    auto key = std::make_pair(level, std::string(text));
    auto it = repeats.find(key);
    if (it == repeats.end()) {
        // Clearing drops all counts, so a line that was being held back is written in full the
        // next time it comes.
        if (repeats.size() >= MAX_REMEMBERED_LINES) repeats.clear();
        it = repeats.emplace(std::move(key), 0).first;
    }
    long count = ++it->second;
    // The first occurrence goes out plain, 2 to 9 are held back, and the tenth goes out with
    // "(written 10 times)".
    if (count > 1 && !IsPowerOfTen(count)) return;
    std::string line(text);
    if (count > 1) line += " (written " + std::to_string(count) + " times)";

    for (LogCapture* c : Captures())
        if (c->kind == LogCapture::Kind::Written) c->entries.push_back({level, line});
    if (g_echo && level >= g_echoLevel) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.c_str());
}

std::string Debug::Excerpt(std::string_view text, size_t maxBytes)
{
    if (text.size() <= maxBytes) return std::string(text);
    // The text is longer than maxBytes here, so text[cut], the first byte dropped, exists. If it
    // continues a character, the cut moves back to that character's first byte: with a limit of 4,
    // "abcé" (5 bytes) keeps "abc".
    size_t cut = maxBytes;
    // Back to the start of a UTF-8 character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " bytes)";
}

void Debug::ResetRepeats() { Repeats().clear(); }

void Debug::SetEchoLevel(LogLevel level) { g_echoLevel = level; }
void Debug::SetEcho(bool on) { g_echo = on; }

// The list holds bare pointers, so the destructor must take this one out again; it searches by
// address, so captures may end in any order.
LogCapture::LogCapture(Kind kind) : kind(kind) { Captures().push_back(this); }
LogCapture::~LogCapture()
{
    auto& c = Captures();
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const
{
    for (const auto& e : entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(std::string_view text) const
{
    int n = 0;
    for (const auto& e : entries)
        if (e.text.find(text) != std::string::npos) ++n;
    return n;
}

} // namespace engine
