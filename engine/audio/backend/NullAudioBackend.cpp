/*
 * Keeps a state per channel, a queue of recent starts and a count per clip name, all filled by
 * Play without any sound. No clip time passes here, so a started channel counts as playing until
 * Stop, looped or not.
 */
#include "engine/audio/backend/NullAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Time.h"


namespace engine {

NullAudioBackend::ChannelState& NullAudioBackend::At(int channel)
{
    // Grows the list to reach the channel; callers rule out negative numbers first, which the cast
    // would turn into huge sizes.
    if (size_t(channel) >= channelStates.size()) channelStates.resize(size_t(channel) + 1);
    return channelStates[size_t(channel)];
}

void NullAudioBackend::Play(int channel, const AudioClip& clip, float volume, bool loop, std::string_view source)
{
    if (channel < 0) return;
    ChannelState& s = At(channel);
    s = {clip.name, volume, loop, true};
    plays.push_back({clip.name, volume, loop, channel, std::string(source), Time::time, Time::frameCount});
    // The 1025th start pushes out the oldest record, while counts still includes it.
    if (plays.size() > KEPT_PLAYS) plays.pop_front();
    ++counts[clip.name];
}

void NullAudioBackend::Stop(int channel)
{
    if (channel >= 0 && size_t(channel) < channelStates.size()) channelStates[size_t(channel)].playing = false;
}

void NullAudioBackend::SetVolume(int channel, float volume)
{
    if (channel >= 0) At(channel).volume = volume;
}

bool NullAudioBackend::IsChannelPlaying(int channel) const { return Channel(channel).playing; }

const NullAudioBackend::ChannelState& NullAudioBackend::Channel(int channel) const
{
    // Static, so the returned reference stays valid for channels never used.
    static const ChannelState idle;
    return channel >= 0 && size_t(channel) < channelStates.size() ? channelStates[size_t(channel)] : idle;
}

int NullAudioBackend::CountOf(std::string_view clip) const
{
    auto it = counts.find(clip);
    return it == counts.end() ? 0 : it->second;
}

} // namespace engine
