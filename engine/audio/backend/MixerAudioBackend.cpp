#include "engine/audio/backend/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
int g_openings = 0;
int MixVolume(float v) { return std::isfinite(v) ? int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)) : 0; }
} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error)
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(0);
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->generation = ++g_openings;
    return b;
}

MixerAudioBackend::~MixerAudioBackend()
{
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::GrowChannels(int count) { Mix_AllocateChannels(count); }

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip)
{
    if (clip.decoded && clip.decodedFor == generation) return static_cast<Mix_Chunk*>(clip.decoded.get());
    clip.decoded.reset();
    if (clip.wav.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.wav.data(), int(clip.wav.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) {
        Debug::LogError("Cannot decode audio clip " + clip.name + ": " + Mix_GetError());
        return nullptr;
    }
    // Freed with the clip; freeing after the device closed is safe in SDL_mixer.
    clip.decoded = std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); });
    clip.decodedFor = generation;
    return chunk;
}

void MixerAudioBackend::Play(int channel, const AudioClip& clip, float volume, bool loop, std::string_view)
{
    if (channel < 0 || channel >= ChannelCount()) return;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return;
    Mix_Volume(channel, MixVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) Debug::LogWarning("Cannot play " + clip.name + ": " + Mix_GetError());
}

void MixerAudioBackend::Stop(int channel)
{
    if (channel >= 0 && channel < ChannelCount()) Mix_HaltChannel(channel);
}

void MixerAudioBackend::SetVolume(int channel, float volume)
{
    if (channel >= 0 && channel < ChannelCount()) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudioBackend::IsChannelPlaying(int channel) const
{
    return channel >= 0 && channel < ChannelCount() && Mix_Playing(channel) != 0;
}

} // namespace engine
