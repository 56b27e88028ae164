#pragma once
// The engine log: three levels, written to stderr, capturable by tests.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Stops writing to stderr below the given level (headless runs keep errors visible).
    static void SetEchoLevel(LogLevel level);
    static void SetEcho(bool on);
};

// Records every log line while it lives; captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries; }
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    // Lines that contain `text`.
    int Count(std::string_view text) const;
    void Clear() { entries.clear(); }

private:
    friend class Debug;
    std::vector<LogEntry> entries;
};

const char* LogLevelName(LogLevel level);

} // namespace engine
