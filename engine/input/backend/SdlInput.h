#pragma once
// Input from SDL events: mouse button 0 or the first touch as the primary pointer (pixels,
// origin bottom-left), Escape, Space, Return and the arrows, and window close as a quit request.
// With a scripted pointer given (the autoplay bot in a window), the pointer comes from it and
// the device only adds keys and the quit request.
#include "engine/input/Input.h"

#include <cstdint>
#include <memory>

namespace engine {

class ScriptedInput;

class SdlInput : public InputBackend {
public:
    explicit SdlInput(std::shared_ptr<ScriptedInput> scriptedPointer = nullptr);
    void Poll(PointerState& pointer, bool (&keysDown)[int(KeyCode::Count)]) override;

    // Turns SDL window coordinates (origin top-left) into engine pixels, scaling to the drawable.
    static Vector2 ToPixels(float x, float y, int windowW, int windowH, int pixelW, int pixelH);

private:
    std::shared_ptr<ScriptedInput> scripted;
    bool down = false;
    Vector2 position;
    bool touchActive = false;
    int64_t touchFinger = 0;
};

} // namespace engine
