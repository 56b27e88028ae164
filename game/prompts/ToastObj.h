#pragma once
// A toast request: text, rising time, start position and strip width.
#include "engine/content/Fields.h"

#include <string>

enum class ToastPos : int32_t { CENTER = 0, TOP, TOP_LEFT, LEFT, BOTTOM_LEFT, BOTTOM, BOTTOM_RIGHT, RIGHT, TOP_RIGHT };
enum class ToastLength : int32_t { LENGTH_SHORT = 2, LENGTH_LONG = 3 };

ENGINE_ENUM_NAMES(ToastPos, {{"CENTER", 0}, {"TOP", 1}, {"TOP_LEFT", 2}, {"LEFT", 3}, {"BOTTOM_LEFT", 4},
                             {"BOTTOM", 5}, {"BOTTOM_RIGHT", 6}, {"RIGHT", 7}, {"TOP_RIGHT", 8}})
ENGINE_ENUM_NAMES(ToastLength, {{"LENGTH_SHORT", 2}, {"LENGTH_LONG", 3}})

struct ToastObj {
    std::string text;
    float duration = 2.f; // seconds of the rising phase
    ToastPos pos = ToastPos::BOTTOM;
    ToastLength length = ToastLength::LENGTH_SHORT;
};
