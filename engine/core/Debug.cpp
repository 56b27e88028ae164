#include "engine/core/Debug.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
std::vector<LogCapture*>& Captures()
{
    static std::vector<LogCapture*> c;
    return c;
}
bool g_echo = true;
LogLevel g_echoLevel = LogLevel::Info;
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
    for (LogCapture* c : Captures()) c->entries.push_back({level, std::string(text)});
    if (g_echo && level >= g_echoLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), int(text.size()), text.data());
}

void Debug::SetEchoLevel(LogLevel level) { g_echoLevel = level; }
void Debug::SetEcho(bool on) { g_echo = on; }

LogCapture::LogCapture() { Captures().push_back(this); }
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
