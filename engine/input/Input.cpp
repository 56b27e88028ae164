/*
 * Keeps one process-wide input state that the backend refills in Poll and the getters read. The
 * answers stay the same between two polls, so every reader in a frame sees the same presses.
 */
#include "engine/input/Input.h"
#include "engine/core/Statics.h"

namespace engine {

namespace {
struct State {
    std::shared_ptr<InputBackend> backend;
    PointerState pointer;
    bool keys[int(KeyCode::Count)] = {};
};
State& S()
{
    static State s;
    return s;
}
StaticReset g_reset([] { S() = State{}; });
} // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && S().pointer.pressed; }
bool Input::GetMouseButton(int button) { return button == 0 && S().pointer.down; }
bool Input::GetMouseButtonUp(int button) { return button == 0 && S().pointer.released; }
Vector3 Input::mousePosition() { return {S().pointer.position.x, S().pointer.position.y, 0.f}; }
// Count is the array's size, not a slot in it, so it must not be used as an index.
bool Input::GetKeyDown(KeyCode key) { return key != KeyCode::Count && S().keys[int(key)]; }

void Input::SetBackend(std::shared_ptr<InputBackend> backend) { S().backend = std::move(backend); }
InputBackend* Input::Backend() { return S().backend.get(); }

void Input::Poll()
{
    auto& s = S();
    // Presses and releases last one frame; the held flag and position carry over until the backend
    // writes them.
    s.pointer.pressed = s.pointer.released = false;
    for (bool& k : s.keys) k = false;
    if (s.backend) s.backend->Poll(s.pointer, s.keys);
}

} // namespace engine
