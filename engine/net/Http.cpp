/*
 * Starts GET requests through HttpSystem and builds their query strings, with Query passing both
 * keys and values through Escape and joining the pairs with '&'.
 */
#include "engine/net/Http.h"

#include "engine/net/HttpSystem.h"
#include "engine/net/Services.h"

namespace engine {

HttpRequest Http::Get(std::string url, double timeoutSeconds)
{
    if (timeoutSeconds <= 0) timeoutSeconds = Services::TimeoutSeconds();
    return HttpRequest(HttpSystem::Get().Start(std::move(url), timeoutSeconds));
}

std::string Http::Escape(std::string_view value)
{
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    // Worst case: each byte becomes three characters.
    out.reserve(value.size() * 3);
    // unsigned matters: as a signed char a byte such as 0xE4 would be negative and index outside
    // HEX. Here it gives 14 and 4, so %E4.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += char(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string Http::Query(std::initializer_list<std::pair<std::string_view, std::string_view>> params)
{
    std::string out;
    for (auto& [key, value] : params) {
        if (!out.empty()) out += '&';
        out += Escape(key);
        out += '=';
        out += Escape(value);
    }
    return out;
}

} // namespace engine
