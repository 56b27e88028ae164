/*
 * Turns the text of a switch answer into a SwitchBody, or into a refusal that says what was wrong.
 * Parse first splits off the index behind '&', then cuts the list at each '#', picks the segment
 * at that index and has DigitAfter look up the two keys in it. Every refusal returns both values
 * absent, so a half-read body never gets out.
 */
#include "game/publishing/ads/limit/SwitchBody.h"

#include <vector>

namespace QZR::AdFrame {

namespace {

// Six digits give 999999 at most, which fits even a 32-bit long, so the index sum cannot overflow.
constexpr size_t MAX_INDEX_DIGITS = 6;

// The digit right after the first `key` of the segment; false when the key ends the segment.
bool DigitAfter(std::string_view segment, std::string_view key, std::optional<int>& out)
{
    size_t at = segment.find(key);
    // A missing key is no refusal: the value just stays absent.
    if (at == std::string_view::npos) return true;
    size_t next = at + key.size();
    if (next >= segment.size()) return false;
    char c = segment[next];
    // One digit only: "GG12" gives 1, and "GGx" leaves the value absent.
    if (c >= '0' && c <= '9') out = c - '0';
    return true;
}

} // namespace

SwitchBody SwitchBody::Parse(std::string_view body)
{
    SwitchBody out;
    std::string_view list = body;
    long index = 0;
    if (size_t amp = body.find('&'); amp != std::string_view::npos) {
        list = body.substr(0, amp);
        std::string_view digits = body.substr(amp + 1);
        // Text behind a second '&' is ignored: "GG1#GG2&1&9" reads index 1.
        if (size_t more = digits.find('&'); more != std::string_view::npos) digits = digits.substr(0, more);
        if (digits.empty()) return {std::nullopt, std::nullopt, "the segment number after '&' is missing"};
        if (digits.size() > MAX_INDEX_DIGITS) return {std::nullopt, std::nullopt, "the segment number is too long"};
        for (char c : digits) {
            if (c < '0' || c > '9') return {std::nullopt, std::nullopt, "the segment number is not a number"};
            index = index * 10 + (c - '0');
        }
    }
    std::vector<std::string_view> segments;
    for (size_t start = 0;;) {
        size_t hash = list.find('#', start);
        // An empty list still yields one empty segment, so index 0 exists for every body.
        segments.push_back(list.substr(start, hash == std::string_view::npos ? std::string_view::npos : hash - start));
        if (hash == std::string_view::npos) break;
        start = hash + 1;
    }
    if (index >= long(segments.size()))
        return {std::nullopt, std::nullopt,
                "segment " + std::to_string(index) + " is outside the " + std::to_string(segments.size()) + " segments"};
    std::string_view segment = segments[size_t(index)];
    if (!DigitAfter(segment, "GG", out.GG)) return {std::nullopt, std::nullopt, "\"GG\" ends the segment"};
    if (!DigitAfter(segment, "GD", out.GD)) return {std::nullopt, std::nullopt, "\"GD\" ends the segment"};
    return out;
}

} // namespace QZR::AdFrame
