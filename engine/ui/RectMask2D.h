#pragma once
// Clips everything drawn below its object to the object's rectangle; presses outside that
// rectangle do not reach the clipped graphics either.
#include "engine/core/Component.h"

namespace engine {

class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
};

} // namespace engine
