#pragma once
// Kind of native advertisement; each kind has its own slot.
#include "engine/content/Fields.h"

namespace QZR::AdFrame {

enum class NativeType { Other = 0, Pause = 1, Result = 2 };

} // namespace QZR::AdFrame

ENGINE_ENUM_NAMES(QZR::AdFrame::NativeType, {{"Other", 0}, {"Pause", 1}, {"Result", 2}})

using QZR::AdFrame::NativeType;
