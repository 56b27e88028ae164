#pragma once
// Plays sources on SDL_mixer channels, one channel per source; the channels are mixed in floats and
// a limiter (MixLimiter) keeps the sum from clipping.
#include "engine/audio/AudioBackend.h"

#include <memory>
#include <string>

struct Mix_Chunk;

namespace engine {

struct PostMixState;

class MixerAudioBackend : public AudioBackend {
public:
    // Opens the audio device; null (with the reason) when there is none. `noDevice` is set when
    // the machine has no sound device at all (no sound card, no sound server), which is not a
    // fault: the device is then not even tried, so the sound libraries print nothing.
    static std::unique_ptr<MixerAudioBackend> Open(std::string& error, bool* noDevice = nullptr);
    ~MixerAudioBackend() override;

    const char* Name() const override { return "sdl_mixer"; }
    void Play(int channel, const AudioClip& clip, float volume, bool loop, std::string_view source) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsChannelPlaying(int channel) const override;
    void SetPaused(bool paused) override;

protected:
    void GrowChannels(int count) override;

private:
    MixerAudioBackend() = default;
    Mix_Chunk* ChunkFor(const AudioClip& clip);
    int generation = 0;
    std::unique_ptr<PostMixState> postMix;
};

} // namespace engine
