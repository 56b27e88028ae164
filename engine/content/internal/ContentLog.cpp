/*
 * Builds the location prefix of content log lines from file, object and field, counts errors and
 * warnings, and turns mangled type names into readable ones.
 */
#include "engine/content/internal/ContentLog.h"

#include "engine/core/Debug.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace engine::content {

std::string ContentLog::FieldPath() const
{
    std::string out;
    for (const auto& f : fields) {
        // An index joins without a dot: "items", "[2]", "hp" give items[2].hp. Field names must
        // not be empty, as front() is read.
        if (!out.empty() && f.front() != '[') out += '.';
        out += f;
    }
    return out;
}

std::string ContentLog::Where() const
{
    std::string w = file.empty() ? std::string("content") : file;
    if (!objectPath.empty()) w += ": object \"" + objectPath + "\"";
    if (!fields.empty()) w += std::string(objectPath.empty() ? ":" : ",") + " field \"" + FieldPath() + "\"";
    return w;
}

void ContentLog::Error(std::string_view message)
{
    ++errors;
    complaints.Report(LogLevel::Error, file.empty() ? std::string("content") : file, Where() + ": " + std::string(message));
}

void ContentLog::Warning(std::string_view message)
{
    ++warnings;
    complaints.Report(LogLevel::Warning, file.empty() ? std::string("content") : file, Where() + ": " + std::string(message));
}

std::string DemangledTypeName(const char* mangled)
{
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free; when it fails, the mangled name is
    // used.
    std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && d) ? d.get() : mangled;
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

} // namespace engine::content
