#pragma once
// Which advertisement a ShowAdHelper shows.
#include "engine/content/Fields.h"

enum class AdType { None = 0, Banner = 1, Native = 2, Reward = 3, Treasure = 4 };

ENGINE_ENUM_NAMES(AdType, {{"None", 0}, {"Banner", 1}, {"Native", 2}, {"Reward", 3}, {"Treasure", 4}})
