/*
 * Builds escaped query strings, starts GET requests and remembers which hosts could not be
 * reached. Get hands the transfer to HttpSystem and wraps the shared result in an awaitable
 * HttpRequest. Once an answer is in, callers can pass it to NoteUnreachable, which keeps a
 * process-wide set so that each host is logged once until the set is cleared.
 */
#include "engine/net/Http.h"

#include "engine/net/HttpSystem.h"
#include "engine/net/Services.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"

#include <set>
#include <string>

namespace engine {

namespace {
std::set<std::string>& UnreachableHosts()
{
    static std::set<std::string> hosts;
    return hosts;
}
StaticReset resetUnreachable([] { UnreachableHosts().clear(); });
// "host:port" of a URL ("http://127.0.0.1:18642/x" -> "127.0.0.1:18642").
std::string HostOf(std::string_view url)
{
    auto scheme = url.find("://");
    if (scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    // The port stays part of the key, so two ports on one machine count as two hosts. With no
    // delimiter, the whole rest is taken.
    return std::string(url.substr(0, url.find_first_of("/?#")));
}
} // namespace

bool Http::NoteUnreachable(const HttpResponse& response, std::string_view url)
{
    if (!response.unreachable) return false;
    std::string host = HostOf(url);
    if (UnreachableHosts().insert(host).second)
        Debug::Log("The outside services at " + host + " do not answer; the game plays offline");
    return true;
}

void Http::ForgetUnreachable() { UnreachableHosts().clear(); }

HttpRequest Http::Get(std::string url, double timeoutSeconds)
{
    if (timeoutSeconds <= 0) timeoutSeconds = Services::TimeoutSeconds();
    return HttpRequest(HttpSystem::Get().Start(std::move(url), timeoutSeconds));
}

std::string Http::Escape(std::string_view value)
{
    static const char* HEX = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size() * 3);
    // Unsigned, because a negative char would index HEX out of bounds. The byte 0xE4 gives "%E4":
    // high half 14, low half 4.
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
        // Even an empty pair leaves "=" behind, so `out` is empty only before the first pair.
        if (!out.empty()) out += '&';
        out += Escape(key);
        out += '=';
        out += Escape(value);
    }
    return out;
}

} // namespace engine
