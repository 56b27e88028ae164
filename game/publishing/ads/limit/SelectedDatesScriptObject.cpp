/*
 * Filters the loaded date list once, in OnLoaded: each entry's fields are checked against calendar
 * and clock ranges, and only entries that pass are moved, in their old order, into the list that
 * replaces selectedDates.
 */
#include "game/publishing/ads/limit/SelectedDatesScriptObject.h"

#include <string>

namespace QZR::AdFrame {

namespace {
// The month must already be 1 to 12, since it indexes the table. February 1900 gives 28 days,
// February 2000 gives 29.
int DaysIn(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}
} // namespace

void SelectedDatesScriptObject::OnLoaded()
{
    std::vector<DateInfo> kept;
    kept.reserve(selectedDates.size());
    for (size_t i = 0; i < selectedDates.size(); ++i) {
        const SerializableDateTime& d = selectedDates[i].date;
        const std::string at = "selectedDates[" + std::to_string(i) + "].date.";
        auto outside = [&](const char* field, int value, int low, int high) {
            if (value >= low && value <= high) return false;
            ReportField(at + field, std::string("a ") + field + " of " + std::to_string(value) + " is not " + std::to_string(low) +
                                        ".." + std::to_string(high) + "; the date is left out");
            return true;
        };
        // The order matters: || stops at the first bad field, so DaysIn never sees a month outside
        // 1..12, and one entry gets at most one report.
        if (outside("year", d.year, 1, 9999) || outside("month", d.month, 1, 12) ||
            outside("day", d.day, 1, DaysIn(d.year, d.month)) || outside("hour", d.hour, 0, 23) ||
            outside("minute", d.minute, 0, 59) || outside("second", d.second, 0, 59))
            continue;
        kept.push_back(std::move(selectedDates[i]));
    }
    selectedDates = std::move(kept);
}

} // namespace QZR::AdFrame
