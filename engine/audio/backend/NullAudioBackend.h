#pragma once
// Plays nothing and records what would have played: for headless runs and tests. The record is
// bounded (the latest plays and a count per clip), so a long headless run stays small.
#include "engine/audio/AudioBackend.h"

#include <deque>
#include <map>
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

    // How many starts the record keeps in full; older ones are only counted.
    static constexpr size_t KEPT_PLAYS = 1024;

    // The latest starts (at most KEPT_PLAYS), in order.
    const std::deque<AudioPlayRecord>& Plays() const { return plays; }
    // How many times a clip was started since the record was last cleared.
    int CountOf(std::string_view clip) const;
    // A channel's current state (an idle state for unknown channels).
    const ChannelState& Channel(int channel) const;
    void ClearRecord()
    {
        plays.clear();
        counts.clear();
    }

private:
    ChannelState& At(int channel);
    std::deque<AudioPlayRecord> plays;
    std::map<std::string, int, std::less<>> counts;
    std::vector<ChannelState> channelStates;
};

} // namespace engine
