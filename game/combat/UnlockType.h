#pragma once
// How a weapon is unlocked.
#include "engine/content/Fields.h"

enum class UnlockType : int32_t { Ad = 0, Coin = 1, Level = 2 };

ENGINE_ENUM_NAMES(UnlockType, {{"Ad", 0}, {"Coin", 1}, {"Level", 2}})
