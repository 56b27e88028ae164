#pragma once
// Which list of places the location rule refuses in. There is no value 2.
#include "engine/content/Fields.h"

namespace QZR::AdFrame {

enum class AdLocal : int32_t { 少量地区屏蔽 = 0, 少量地区屏蔽加部分屏蔽 = 1, 大量地区屏蔽 = 3 };

} // namespace QZR::AdFrame

ENGINE_ENUM_NAMES(QZR::AdFrame::AdLocal, {{"少量地区屏蔽", 0}, {"少量地区屏蔽加部分屏蔽", 1}, {"大量地区屏蔽", 3}})
