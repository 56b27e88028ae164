#pragma once
#include "engine/content/Fields.h"

enum class NativeType { Other = 0, Pause = 1, Result = 2 };

ENGINE_ENUM_NAMES(NativeType, {{"Other", 0}, {"Pause", 1}, {"Result", 2}})
