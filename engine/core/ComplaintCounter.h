#pragma once
// Keeps a flood of alike complaints about one source (a content file) short: of each kind of
// complaint (its text with every number taken out) the first SHOWN lines are logged, the rest only
// counted, and Flush (or the destructor) logs one line per kind with how many were left out.
#include "engine/core/Debug.h"

#include <map>
#include <string>

namespace engine {

class ComplaintCounter {
public:
    static constexpr int SHOWN = 5;

    ComplaintCounter() = default;
    ~ComplaintCounter() { Flush(); }
    ComplaintCounter(const ComplaintCounter&) = delete;
    ComplaintCounter& operator=(const ComplaintCounter&) = delete;

    // `line` is the whole log line; `source` names what it is about in the count's line.
    void Report(LogLevel level, const std::string& source, const std::string& line);
    // One line per kind that had more than SHOWN complaints; then starts counting afresh.
    void Flush();

    // The kind of a complaint: `line` with each run of digits as "#".
    static std::string KindOf(const std::string& line);

private:
    struct Kind {
        LogLevel level = LogLevel::Warning;
        std::string source;
        long count = 0;
    };
    std::map<std::string, Kind> kinds;
};

} // namespace engine
