#pragma once
// Kind of package: an ordinary one, or one for bought traffic.
#include "engine/content/Fields.h"

namespace QZR::AdFrame {

enum class PackType { 正常包 = 0, 买量包 = 1 };

} // namespace QZR::AdFrame

ENGINE_ENUM_NAMES(QZR::AdFrame::PackType, {{"正常包", 0}, {"买量包", 1}})
