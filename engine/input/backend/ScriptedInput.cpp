#include "engine/input/backend/ScriptedInput.h"

namespace engine {

void ScriptedInput::Press(Vector2 p) { queue.push_back({Op::Press, p}); }
void ScriptedInput::MoveTo(Vector2 p) { queue.push_back({Op::Move, p}); }
void ScriptedInput::Release() { queue.push_back({Op::Release, position}); }
void ScriptedInput::Release(Vector2 p) { queue.push_back({Op::Release, p}); }
void ScriptedInput::PressKey(KeyCode key) { queue.push_back({Op::Key, {}, key}); }

void ScriptedInput::Poll(PointerState& pointer, bool (&keysDown)[int(KeyCode::Count)])
{
    // A press and a release in the same frame both count, as a quick tap would on a phone.
    while (!queue.empty()) {
        Step s = queue.front();
        if ((s.op == Op::Press && pointer.pressed) || (s.op == Op::Release && pointer.released)) break;
        queue.pop_front();
        switch (s.op) {
        case Op::Press:
            if (!down) { down = true; pointer.pressed = true; }
            position = s.pos;
            break;
        case Op::Move: position = s.pos; break;
        case Op::Release:
            position = s.pos;
            if (down) { down = false; pointer.released = true; }
            break;
        case Op::Key: keysDown[int(s.key)] = true; break;
        }
        // One move per frame, so drags span frames; a press keeps its own position for its frame.
        if (s.op == Op::Move) break;
        if (s.op == Op::Press && !queue.empty() && queue.front().op == Op::Move) break;
    }
    pointer.down = down;
    pointer.position = position;
}

} // namespace engine
