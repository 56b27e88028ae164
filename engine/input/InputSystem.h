#pragma once
// Polls the input back-end at the start of every frame.
#include "engine/core/System.h"
#include "engine/input/Input.h"

namespace engine {

class InputSystem : public System {
public:
    void PollInput() override { Input::Poll(); }
    int Priority() const override { return 100; }
};

} // namespace engine
