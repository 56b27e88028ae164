#pragma once
// The digest of the running game's state that recordings carry once a second.
#include "engine/replay/RunRecording.h"

namespace engine {

// Walks every object of the active and the persistent scene, the store and the generator.
StateDigest CurrentStateDigest();
// A hash of every file under `root`, by its path there and its bytes, in path order, as 16 hex
// digits: what a recording names its resources by.
std::string ResourcesHash(const std::string& root);

} // namespace engine
