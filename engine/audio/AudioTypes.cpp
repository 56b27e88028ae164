/*
 * Makes the audio component and WAV clips known to the engine's type registry and resource
 * loading.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes()
{
    TypeRegistry::RegisterComponent<AudioSource>();
    AudioClip::RegisterLoader();
}

} // namespace engine
