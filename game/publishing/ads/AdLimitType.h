#pragma once
// Which ad-limit policy the ad manager creates.
#include "engine/content/Fields.h"

namespace QZR::AdFrame {

enum class AdLimitType { NormalBlock = 0, TarnSwitchBlock = 1, QuillSwitchBlock = 2, BrioSwitchBlock = 3 };

} // namespace QZR::AdFrame

ENGINE_ENUM_NAMES(QZR::AdFrame::AdLimitType,
                  {{"NormalBlock", 0}, {"TarnSwitchBlock", 1}, {"QuillSwitchBlock", 2}, {"BrioSwitchBlock", 3}})
