#pragma once
// Named moments of the user interface, for whoever gives them a sound: a widget raises its press
// cue as the finger goes down on it, an animator state its cue when it starts playing.
#include "engine/core/Event.h"

#include <string>

namespace engine {

class UiCues {
public:
    // Handlers run with the cue's name; owner-bound handlers go with their owner.
    static Event<const std::string&>& OnCue();
    // Raises a cue; "" raises nothing.
    static void Raise(const std::string& name);
};

} // namespace engine
