#include "engine/audio/backend/MixerAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixLimiter.h"
#include "engine/core/Debug.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace engine {

struct PostMixState {
    MixLimiter limiter;
    int channels = 2;
};

namespace {
int g_openings = 0;
// SDL audio was started for a device that could not be opened, and left started.
bool g_startedWithoutDevice = false;
// 0.5 gives 64 of SDL_mixer's 128. NaN would pass through clamp, so anything not finite becomes 0
// first.
int MixVolume(float v) { return std::isfinite(v) ? int(std::lround(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME)) : 0; }

// On the audio thread, after every channel was added in: the limiter over the float mix.
void LimitMix(void* udata, Uint8* stream, int len)
{
    auto* state = static_cast<PostMixState*>(udata);
    int frames = len / int(sizeof(float)) / state->channels;
    state->limiter.Process(reinterpret_cast<float*>(stream), frames, state->channels);
}
// Whether this desktop machine has anything to play sound on: a sound server's socket or an ALSA
// playback device. Without one, opening the device only makes the sound library print a stream of
// complaints before it fails. A driver named in SDL_AUDIODRIVER is always tried.
bool SoundDevicePresent()
{
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    if (const char* d = std::getenv("SDL_AUDIODRIVER"); d && *d) return true;
    if (const char* s = std::getenv("PULSE_SERVER"); s && *s) return true;
    std::error_code ec;
    std::string runtime = std::getenv("XDG_RUNTIME_DIR") ? std::getenv("XDG_RUNTIME_DIR")
                                                         : "/run/user/" + std::to_string(getuid());
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
        if (std::filesystem::exists(runtime + socket, ec)) return true;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}
} // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(std::string& error, bool* noDevice)
{
    if (noDevice) *noDevice = false;
    if (!SoundDevicePresent()) {
        if (noDevice) *noDevice = true;
        error = "this machine has no sound device";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); // as the window does
    // After a device that could not be opened SDL's audio stays started (see below): this opening
    // takes that start over instead of counting another.
    if (!g_startedWithoutDevice && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    g_startedWithoutDevice = false;
    // The channels are summed in floats, which do not clip, and the limiter brings the sum under
    // full scale before SDL converts it for the device.
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 2, 1024) != 0) {
        error = Mix_GetError();
        // Stopping SDL's audio now would wait for its device watcher's first round (100 ms with
        // ALSA) on every start of a machine without sound; it stays started, idle, instead.
        g_startedWithoutDevice = true;
        return nullptr;
    }
    Mix_AllocateChannels(0);
    std::unique_ptr<MixerAudioBackend> b(new MixerAudioBackend());
    b->generation = ++g_openings;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_F32SYS && channels > 0) {
        b->postMix = std::make_unique<PostMixState>(PostMixState{MixLimiter(frequency), channels});
        Mix_SetPostMix(LimitMix, b->postMix.get());
    } else {
        Debug::LogWarning("Audio mix without a limiter: the device took another sample format");
    }
    return b;
}

MixerAudioBackend::~MixerAudioBackend()
{
    // Comes first: postMix is freed after this body, and the audio thread must no longer hold its
    // pointer by then.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::GrowChannels(int count) { Mix_AllocateChannels(count); }

Mix_Chunk* MixerAudioBackend::ChunkFor(const AudioClip& clip)
{
    // SDL_mixer converts samples to the open device's format while loading, so a chunk from
    // another generation is dropped and decoded again.
    if (clip.decoded && clip.decodedFor == generation) return static_cast<Mix_Chunk*>(clip.decoded.get());
    clip.decoded.reset();
    if (clip.wav.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(clip.wav.data(), int(clip.wav.size()));
    // The 1 makes SDL_mixer close rw itself, even when decoding fails.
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
    else if (Paused()) Mix_Pause(channel);
}

void MixerAudioBackend::Stop(int channel)
{
    // SDL_mixer takes -1 as every channel, so without the lower bound a stray -1 would halt them
    // all.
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

void MixerAudioBackend::SetPaused(bool paused)
{
    if (paused == Paused()) return;
    AudioBackend::SetPaused(paused);
    if (paused) Mix_Pause(-1);
    else Mix_Resume(-1);
}

} // namespace engine
