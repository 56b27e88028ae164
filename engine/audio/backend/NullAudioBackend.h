#pragma once
// Plays nothing and records what would have played: for headless runs and tests.
#include "engine/audio/AudioBackend.h"

#include <string>
#include <vector>

namespace engine {

struct AudioPlayRecord {
    std::string clip;    // clip name
    float volume = 0;    // at the start
    bool loop = false;
    int channel = -1;
    std::string source;  // name of the object playing it
    float time = 0;      // scaled game time at the start
    long frame = 0;      // frame at the start
};

class NullAudioBackend : public AudioBackend {
public:
    struct ChannelState {
        std::string clip;
        float volume = 0;
        bool loop = false;
        bool playing = false;
    };

    const char* Name() const override { return "null"; }
    void Play(int channel, const AudioClip& clip, float volume, bool loop, std::string_view source) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsChannelPlaying(int channel) const override;

    // Every start, in order.
    const std::vector<AudioPlayRecord>& Plays() const { return plays; }
    // How many times a clip was started.
    int CountOf(std::string_view clip) const;
    // A channel's current state (an idle state for unknown channels).
    const ChannelState& Channel(int channel) const;
    void ClearRecord() { plays.clear(); }

private:
    ChannelState& At(int channel);
    std::vector<AudioPlayRecord> plays;
    std::vector<ChannelState> channelStates;
};

} // namespace engine
