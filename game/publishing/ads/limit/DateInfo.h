#pragma once
// A special day and the ad type enforced on it (0: none).
#include "game/publishing/ads/limit/SerializableDateTime.h"

#include <string>

namespace QZR::AdFrame {

struct DateInfo {
    SerializableDateTime date;
    std::string dateTime; // "yyyy-MM-dd" of date
    int32_t type = 0;

    void SetDateFromString(const SerializableDateTime& d)
    {
        date = d;
        dateTime = d.DateString();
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
