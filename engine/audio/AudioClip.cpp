/*
 * Checks WAV bytes with SDL and keeps them together with the sound's rate, channel count and
 * length in frames. The loader registered with Resources reads a file, takes the clip's name from
 * the resource path and passes both to FromWav, logging the reason when no clip results.
 */
#include "engine/audio/AudioClip.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"

#include <SDL.h>

#include <fstream>
#include <iterator>

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromWav(std::vector<uint8_t> bytes, std::string name, std::string& error)
{
    if (bytes.empty()) {
        error = "empty file";
        return nullptr;
    }
    SDL_AudioSpec spec{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    // The samples SDL loaded are not kept; the code below needs just their length and the spec.
    SDL_FreeWAV(buffer);
    int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * int(spec.channels);
    if (frameBytes <= 0 || spec.freq <= 0) {
        error = "unsupported sample format";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    // 16-bit stereo has 4-byte frames, so 176400 bytes make 44100 frames, one second at 44100 Hz.
    clip->frames = long(length / Uint32(frameBytes));
    // Moved only now, because SDL was reading straight from this memory.
    clip->wav = std::move(bytes);
    return clip;
}

void AudioClip::RegisterLoader()
{
    Resources::RegisterLoader<AudioClip>({".wav"}, [](const std::string& file, const std::string& resourcePath) -> std::shared_ptr<AudioClip> {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = resourcePath;
        if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
        std::string error = in.bad() ? "cannot read the file" : "";
        auto clip = error.empty() ? FromWav(std::move(bytes), name, error) : nullptr;
        if (!clip) Debug::LogError("Cannot load audio clip " + file + ": " + error);
        return clip;
    });
}

} // namespace engine
