#pragma once
// Where a content problem is: the file, the object path in it and the field, for every log line
// about bad content. Engine-internal.
#include "engine/core/ComplaintCounter.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::content {

class ContentLog {
public:
    std::string file;       // resource file, e.g. "Scenes/Game.json"
    std::string objectPath; // path of the object in the file, e.g. "Level/Enemy"
    std::vector<std::string> fields; // e.g. {"Weapon", "damage"} or {"items", "[2]"}
    int errors = 0;
    int warnings = 0;
    // A file with thousands of alike faults gives a handful of lines and a count.
    ComplaintCounter complaints;

    void Error(std::string_view message);
    void Warning(std::string_view message);
    // "Weapon.damage", "items[2].name"
    std::string FieldPath() const;
    // "Scenes/Game.json: object \"Level/Enemy\", field \"Weapon.damage\""
    std::string Where() const;
};

// Restores a log's object path and fields when it goes out of scope.
class LogPlace {
public:
    explicit LogPlace(ContentLog& log) : log(log), objectPath(log.objectPath), depth(log.fields.size()) {}
    ~LogPlace()
    {
        log.objectPath = std::move(objectPath);
        log.fields.resize(depth);
    }
    LogPlace(const LogPlace&) = delete;
    LogPlace& operator=(const LogPlace&) = delete;

private:
    ContentLog& log;
    std::string objectPath;
    size_t depth;
};

// A readable C++ type name for log lines.
std::string DemangledTypeName(const char* mangled);

} // namespace engine::content
