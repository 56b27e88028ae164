#pragma once
// A sound loaded from a WAV or an Ogg Vorbis file. The file's bytes are kept for the mixer to decode
// into its own format; the length comes from the file's headers (for Ogg, its last granule position).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    std::string name;          // file name without folder and extension, e.g. "点击"
    int frequency = 0;         // sample frames per second
    int channels = 0;
    long frames = 0;           // sample frames
    std::vector<uint8_t> wav;  // the file as read (WAV or Ogg Vorbis)

    // The mixer's decoded copy for its device format, and which opening of the device made it.
    mutable std::shared_ptr<void> decoded;
    mutable int decodedFor = 0;

    // Seconds.
    float length() const { return frequency > 0 ? float(double(frames) / double(frequency)) : 0.f; }

    // Parses a WAV file held in memory; none and a reason when it is not a WAV file SDL can read.
    static std::shared_ptr<AudioClip> FromWav(std::vector<uint8_t> bytes, std::string name, std::string& error);
    // Reads an Ogg Vorbis stream held in memory: its rate and channels from the identification header,
    // its length from the granule position of its last page. None and a reason when it is not one.
    static std::shared_ptr<AudioClip> FromOgg(std::vector<uint8_t> bytes, std::string name, std::string& error);
    // Either of the two, told apart by the file's first bytes.
    static std::shared_ptr<AudioClip> FromFile(std::vector<uint8_t> bytes, std::string name, std::string& error);
    // Teaches Resources to load clips from .wav and .ogg files (.wav first when both exist).
    static void RegisterLoader();
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

} // namespace engine
