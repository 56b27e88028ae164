#pragma once
// When a ShowAdHelper shows its advertisement.
#include "engine/content/Fields.h"

enum class WhenShow { OnActivate = 0, OnButtonClick = 1, OnToggleChangeOn = 2, OnDeactivate = 3 };

ENGINE_ENUM_NAMES(WhenShow, {{"OnActivate", 0}, {"OnButtonClick", 1}, {"OnToggleChangeOn", 2}, {"OnDeactivate", 3}})
