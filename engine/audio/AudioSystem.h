#pragma once
// Owns the audio back-end (SDL_mixer, or the null one that records) and advances playing sources
// once per frame.
#include "engine/core/Ref.h"
#include "engine/core/System.h"

#include <memory>
#include <vector>

namespace engine {

class AudioBackend;
class AudioSource;
class NullAudioBackend;

class AudioSystem : public System {
public:
    static AudioSystem& Get();

    // Opens the audio device through SDL_mixer; on failure keeps the null back-end and logs why.
    bool UseMixer();
    // Switches to a fresh null back-end (closing the device, if open).
    void UseNull();
    AudioBackend& Backend();
    // The back-end when it is the null one, else null (tests read its record).
    NullAudioBackend* Null();
    // Changes each time the back-end is replaced (sources then take a new channel).
    int Generation() const { return generation; }

    void Render() override;

    // Called by sources.
    void Track(AudioSource* source);

private:
    AudioSystem();
    void StopAll();
    std::unique_ptr<AudioBackend> backend;
    NullAudioBackend* nullBackend = nullptr;
    std::vector<Ref<AudioSource>> playingSources;
    int generation = 1;
};

} // namespace engine
