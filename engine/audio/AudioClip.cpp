/*
 * Turns the bytes of a WAV or Ogg Vorbis file into a clip with its rate, channel count and length.
 * The loader registered with Resources reads the file and calls FromFile, which picks FromOgg or
 * FromWav by the first bytes. Both check the headers, then move the untouched bytes into the clip;
 * the samples decoded on the way are not kept. A failure returns null with a reason in error,
 * which the loader logs.
 */
#include "engine/audio/AudioClip.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"

#include <SDL.h>

#include <cstring>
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
    // The 1 makes SDL close rw itself, also when loading fails.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = SDL_GetError();
        return nullptr;
    }
    // Only the format and the decoded length are wanted, and both outlive the buffer.
    SDL_FreeWAV(buffer);
    // One frame is a sample for each channel: 16-bit stereo takes 2 * 2 = 4 bytes, so 176400
    // decoded bytes are 44100 frames.
    int frameBytes = int(SDL_AUDIO_BITSIZE(spec.format) / 8) * int(spec.channels);
    if (frameBytes <= 0 || spec.freq <= 0) {
        error = "unsupported sample format";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = spec.freq;
    clip->channels = spec.channels;
    clip->frames = long(length / Uint32(frameBytes));
    clip->wav = std::move(bytes);
    return clip;
}

namespace {

// Puts the bytes together lowest first whatever the machine's own order: 0x44 0xAC 0 0 gives
// 44100. The casts come before the shifts so that a high top byte does not overflow a signed int.
uint32_t Read32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// A page header has 27 fixed bytes. Testing for them first keeps the comparison, and the callers'
// reads up to at + 26, inside the file.
bool IsOggPage(const std::vector<uint8_t>& b, size_t at) { return at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0; }

} // namespace

std::shared_ptr<AudioClip> AudioClip::FromOgg(std::vector<uint8_t> bytes, std::string name, std::string& error)
{
    // The first page holds the identification header alone: its segment table, then
    // 0x01 "vorbis", version (4 bytes), channels (1), sample rate (4, little-endian).
    if (!IsOggPage(bytes, 0)) {
        error = "not an Ogg stream";
        return nullptr;
    }
    size_t segments = bytes[26];
    // The packet follows the segment table. With one segment it starts at 28, the channel count is
    // byte 39 and the rate bytes 40 to 43, so the test below asks for 44 bytes.
    size_t packet = 27 + segments;
    if (packet + 16 > bytes.size() || bytes[packet] != 1 || std::memcmp(&bytes[packet + 1], "vorbis", 6) != 0) {
        error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    int channels = bytes[packet + 11];
    uint32_t rate = Read32(&bytes[packet + 12]);
    if (channels <= 0 || rate == 0 || rate > 384000) {
        error = "unsupported sample format";
        return nullptr;
    }
    // The last page's granule position counts the stream's sample frames. It is the page whose
    // header and segments end exactly at the end of the file (the capture pattern may also occur
    // by chance inside compressed audio).
    auto endsTheFile = [&](size_t at) {
        if (!IsOggPage(bytes, at) || bytes[at + 4] != 0) return false;
        size_t segs = bytes[at + 26], size = 27 + segs;
        if (at + size > bytes.size()) return false;
        // Each table entry is the length of one segment. Two entries of 255 and 10 make a page of
        // 27 + 2 + 265 = 294 bytes, which must then start 294 bytes before the end of the file.
        for (size_t i = 0; i < segs; ++i) size += bytes[at + 27 + i];
        return at + size == bytes.size();
    };
    // No page can start later than a bare header's length before the end, so the search walks back
    // from there. It stops at 0 when no later page fits.
    size_t last = bytes.size() >= 27 ? bytes.size() - 27 : 0;
    while (last > 0 && !endsTheFile(last)) --last;
    uint64_t granule = uint64_t(Read32(&bytes[last + 6])) | uint64_t(Read32(&bytes[last + 10])) << 32;
    // Refuses a stream with no page after the first, a position of all ones, which in Ogg means
    // that no packet ends on the page, and a length over an hour: at 44100 the limit is 158760000
    // frames.
    if (last == 0 || granule == ~uint64_t(0) || granule > uint64_t(rate) * 3600) {
        error = "no length in the stream";
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->frequency = int(rate);
    clip->channels = channels;
    clip->frames = long(granule);
    clip->wav = std::move(bytes);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(std::vector<uint8_t> bytes, std::string name, std::string& error)
{
    // Fewer than 27 bytes never count as Ogg, so a very short or empty file gets its error from
    // the WAV path.
    if (IsOggPage(bytes, 0)) return FromOgg(std::move(bytes), std::move(name), error);
    return FromWav(std::move(bytes), std::move(name), error);
}

void AudioClip::RegisterLoader()
{
    Resources::RegisterLoader<AudioClip>({".wav", ".ogg"}, [](const std::string& file, const std::string& resourcePath) -> std::shared_ptr<AudioClip> {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string name = resourcePath;
        // "sounds/ui/click" becomes "click"; a path without a slash is kept whole.
        if (auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
        std::string error = in.bad() ? "cannot read the file" : "";
        auto clip = error.empty() ? FromFile(std::move(bytes), name, error) : nullptr;
        if (!clip) Debug::LogError("Cannot load audio clip " + file + ": " + error);
        return clip;
    });
}

} // namespace engine
