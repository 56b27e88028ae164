#pragma once
// The input device of a replay: each frame gives the pointer and keys that the recording holds.
#include "engine/input/Input.h"
#include "engine/replay/RunRecording.h"

namespace engine {

class ReplayInput : public InputBackend {
public:
    // What the next poll reports: the pointer (as a fraction of the screen) and the keys that went
    // down (bit k for KeyCode k).
    void Set(const RecordedPointer& pointer, uint32_t keys);
    void Poll(PointerState& pointer, bool (&keysDown)[int(KeyCode::Count)]) override;

private:
    RecordedPointer next;
    uint32_t nextKeys = 0;
};

} // namespace engine
