#pragma once
// The digest of the running game's state that recordings carry once a second.
#include "engine/replay/RunRecording.h"

namespace engine {

// Walks every object of the active and the persistent scene, the store and the generator.
StateDigest CurrentStateDigest();

} // namespace engine
