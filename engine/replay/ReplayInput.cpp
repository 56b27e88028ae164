#include "engine/replay/ReplayInput.h"

#include "engine/core/Screen.h"

namespace engine {

void ReplayInput::Set(const RecordedPointer& pointer, uint32_t keys)
{
    next = pointer;
    nextKeys = keys;
}

void ReplayInput::Poll(PointerState& pointer, bool (&keysDown)[int(KeyCode::Count)])
{
    pointer.down = next.down;
    pointer.pressed = next.pressed;
    pointer.released = next.released;
    // Back to the pixels the recorded run saw: its fraction carries enough digits for the float.
    pointer.position = Vector2(float(next.u * Screen::width), float(next.v * Screen::height));
    for (int k = 0; k < int(KeyCode::Count); ++k) keysDown[k] = (nextKeys >> k) & 1u;
}

} // namespace engine
