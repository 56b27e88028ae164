#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/backend/MixerAudioBackend.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

AudioSystem& AudioSystem::Get()
{
    static AudioSystem system;
    return system;
}

AudioSystem::AudioSystem() { UseNull(); }

AudioBackend& AudioSystem::Backend() { return *backend; }

NullAudioBackend* AudioSystem::Null() { return nullBackend; }

void AudioSystem::StopAll()
{
    for (auto& ref : playingSources)
        if (AudioSource* s = ref.Get()) s->Stop();
    playingSources.clear();
}

void AudioSystem::UseNull()
{
    StopAll();
    // Close the old device before anything else may open one.
    backend.reset();
    auto b = std::make_unique<NullAudioBackend>();
    nullBackend = b.get();
    backend = std::move(b);
    ++generation;
}

bool AudioSystem::UseMixer()
{
    StopAll();
    backend.reset();
    nullBackend = nullptr;
    std::string error;
    bool noDevice = false;
    auto mixer = MixerAudioBackend::Open(error, &noDevice);
    if (!mixer) {
        // A machine without sound plays silently; a device that is there but fails is a fault.
        if (noDevice) Debug::Log("Sound is off: this machine has no sound device; the game plays silently");
        else Debug::LogWarning("Sound is off: the audio device cannot be opened (" + error + ")");
        UseNull();
        return false;
    }
    backend = std::move(mixer);
    ++generation;
    return true;
}

void AudioSystem::Track(AudioSource* source)
{
    // A restarted source stays listed once; listed twice, its position would advance twice per
    // frame.
    for (auto& r : playingSources)
        if (r == source) return;
    playingSources.emplace_back(source);
}

void AudioSystem::Render()
{
    // In the background every sound holds where it is, and the sources' clocks with them.
    bool held = Application::isSuspended();
    if (held != backend->Paused()) backend->SetPaused(held);
    if (held) return;
    // Sources may stop (and be dropped) while the list is walked.
    auto list = playingSources;
    for (auto& ref : list)
        if (AudioSource* s = ref.Get()) s->Tick(Time::unscaledDeltaTime);
    playingSources.erase(std::remove_if(playingSources.begin(), playingSources.end(),
                                        [](const Ref<AudioSource>& r) {
                                            AudioSource* s = r.Get();
                                            return !s || !s->isPlaying();
                                        }),
                         playingSources.end());
}

} // namespace engine
