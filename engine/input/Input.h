#pragma once
// The primary pointer (mouse button 0 or the first touch) and a few keys, read once per frame.
#include "engine/math/Vector.h"

#include <memory>

namespace engine {

enum class KeyCode { None, Escape, Space, Return, Left, Right, Up, Down, Count };

// What a back-end reports for one frame.
struct PointerState {
    bool down = false;        // held at the end of the frame
    bool pressed = false;     // went down during the frame
    bool released = false;    // went up during the frame
    Vector2 position;         // pixels, origin bottom-left, y up
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Fills the frame's pointer state and key presses.
    virtual void Poll(PointerState& pointer, bool (&keysDown)[int(KeyCode::Count)]) = 0;
};

class Input {
public:
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static bool GetKeyDown(KeyCode key);

    static void SetBackend(std::shared_ptr<InputBackend> backend);
    static InputBackend* Backend();
    // Called by the frame loop before anything reads input.
    static void Poll();
};

} // namespace engine
