#pragma once
// One special date of the special-dates asset and the ad type enforced on it (0: none).
#include "engine/content/Fields.h"
#include "game/publishing/ads/SerializableDateTime.h"

#include <cstdio>
#include <string>

namespace QZR::AdFrame {

struct DateInfo {
    SerializableDateTime date;
    std::string dateTime; // "yyyy-MM-dd"
    int type = 0;

    void SetDateFromString(const SerializableDateTime& d)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year, d.month, d.day);
        dateTime = text;
    }
    const std::string& GetDateString() const { return dateTime; }

    void Reflect(engine::Fields& f)
    {
        f("date", date);
        f("dateTime", dateTime);
        f("type", type);
    }
};

} // namespace QZR::AdFrame
