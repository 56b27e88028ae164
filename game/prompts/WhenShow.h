#pragma once
#include "engine/content/Fields.h"

// When a ShowAdHelper shows its advertisement.
enum class WhenShow { OnActivate = 0, OnButtonClick = 1, OnToggleChangeOn = 2, OnDeactivate = 3 };

ENGINE_ENUM_NAMES(WhenShow, {{"OnActivate", 0}, {"OnButtonClick", 1}, {"OnToggleChangeOn", 2}, {"OnDeactivate", 3}})
