#pragma once
// The game's age rating, as the advisory page shows it (one image per rating).
#include "engine/content/Fields.h"

namespace QZR {

enum class Age { Age_8 = 0, Age_12 = 1, Age_16 = 2 };

} // namespace QZR

ENGINE_ENUM_NAMES(QZR::Age, {{"Age_8", 0}, {"Age_12", 1}, {"Age_16", 2}})
