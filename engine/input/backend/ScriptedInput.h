#pragma once
// A pointer driven by code: tests and the autoplay bot press, move and release it.
#include "engine/input/Input.h"

#include <deque>

namespace engine {

class ScriptedInput : public InputBackend {
public:
    // Each takes effect in the next polled frame, in call order.
    void Press(Vector2 position);
    void MoveTo(Vector2 position);
    void Release();
    void Release(Vector2 position);
    void PressKey(KeyCode key);
    bool IsDown() const { return down; }
    Vector2 Position() const { return position; }

    void Poll(PointerState& pointer, bool (&keysDown)[int(KeyCode::Count)]) override;

private:
    enum class Op { Press, Move, Release, Key };
    struct Step {
        Op op;
        Vector2 pos;
        KeyCode key = KeyCode::None;
    };
    std::deque<Step> queue;
    bool down = false;
    Vector2 position;
};

} // namespace engine
