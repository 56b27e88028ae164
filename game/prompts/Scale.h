#pragma once
// Prompt window size: the window's local scale is the value x 0.5.
#include "engine/content/Fields.h"

enum class Scale { Small = 1, Middle = 2, Big = 3 };

ENGINE_ENUM_NAMES(Scale, {{"Small", 1}, {"Middle", 2}, {"Big", 3}})
