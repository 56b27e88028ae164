/*
 * Turns the date part into zero-padded text.
 */
#include "game/publishing/ads/limit/SerializableDateTime.h"

#include <cstdio>

namespace QZR::AdFrame {

std::string SerializableDateTime::DateString() const
{
    char text[32];
    // The numbers 2024, 1 and 5 give "2024-01-05"; the time of day is left out.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", int(year), int(month), int(day));
    return text;
}

} // namespace QZR::AdFrame
