/*
 * Folds each line to a key without its numbers, so that Report can log the first few per key and
 * Flush can sum up the rest from the same map.
 */
#include "engine/core/ComplaintCounter.h"

#include <cctype>

namespace engine {

std::string ComplaintCounter::KindOf(const std::string& line)
{
    std::string kind;
    kind.reserve(line.size());
    for (size_t i = 0; i < line.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(line[i]))) {
            // One mark stands for a whole run, so "row 12, col 345" and "row 7, col 9" both give
            // "row #, col #".
            kind += '#';
            while (i + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[i + 1]))) ++i;
        } else {
            kind += line[i];
        }
    }
    return kind;
}

void ComplaintCounter::Report(LogLevel level, const std::string& source, const std::string& line)
{
    Kind& k = kinds[KindOf(line)];
    k.level = level;
    k.source = source;
    if (++k.count > SHOWN) return;
    if (level == LogLevel::Error) Debug::LogError(line);
    else Debug::LogWarning(line);
}

void ComplaintCounter::Flush()
{
    for (const auto& [kind, k] : kinds) {
        if (k.count <= SHOWN) continue;
        std::string line = k.source + ": " + std::to_string(k.count - SHOWN) + " more complaints like \"" + kind + "\" (" +
                           std::to_string(k.count) + " in all)";
        if (k.level == LogLevel::Error) Debug::LogError(line);
        else Debug::LogWarning(line);
    }
    // Without this the destructor's Flush would log the same counts again.
    kinds.clear();
}

} // namespace engine
