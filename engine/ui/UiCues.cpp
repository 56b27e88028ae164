/*
 * Passes each non-empty cue name to the handlers of one shared event, built on first use; a
 * StaticReset callback drops those handlers.
 */
#include "engine/ui/UiCues.h"

#include "engine/core/Statics.h"

namespace engine {

namespace {
Event<const std::string&>& Cues()
{
    static Event<const std::string&> cues;
    return cues;
}
StaticReset g_reset([] { Cues().RemoveAll(); });
} // namespace

Event<const std::string&>& UiCues::OnCue() { return Cues(); }

void UiCues::Raise(const std::string& name)
{
    if (!name.empty()) Cues().Invoke(name);
}

} // namespace engine
