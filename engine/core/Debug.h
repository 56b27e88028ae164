#pragma once
// The engine log: three levels, written to stderr, capturable by tests. A line that was already
// written is held back and counted instead of flooding the output: it shows again, with its count,
// when the count reaches 10, 100, 1000 and so on.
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

    // Outside text (a body, a message) for a log line: cut to `maxBytes` at a character boundary,
    // with the full length noted when it was cut.
    static std::string Excerpt(std::string_view text, size_t maxBytes = EXCERPT_BYTES);
    static constexpr size_t EXCERPT_BYTES = 300;
    // Forgets which lines were written (tests, a new run).
    static void ResetRepeats();
};

// Records every log line while it lives (or, `Written`, the lines as they go out, repeats held
// back); captures nest.
class LogCapture {
public:
    enum class Kind { Every, Written };
    explicit LogCapture(Kind kind = Kind::Every);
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
    Kind kind;
    std::vector<LogEntry> entries;
};

const char* LogLevelName(LogLevel level);

} // namespace engine
