#include "game/presentation/UiSounds.h"

#include "engine/content/Fields.h"
#include "engine/ui/UiCues.h"
#include "game/presentation/AudioManager.h"

using namespace engine;

void UiSounds::Reflect(Fields& f) { f("pressClip", pressClip); }

void UiSounds::Awake() { UiCues::OnCue().Add(this, &UiSounds::OnCue); }

void UiSounds::OnDestroy() { UiCues::OnCue().RemoveOwner(this); }

void UiSounds::OnCue(const std::string& cue)
{
    Ref<AudioManager> manager = AudioManager::Instance();
    // A copy that arrived with a later scene is on its way out with its manager.
    if (!manager || manager->gameObject() != gameObject()) return;
    manager->PlaySFX(cue == "press" ? pressClip : cue);
}
