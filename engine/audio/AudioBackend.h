#pragma once
// Where sources play: one channel per source, the channel count growing as sources appear.
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // A free channel, growing the channel count when all are taken.
    int AcquireChannel();
    void ReleaseChannel(int channel);
    int ChannelCount() const { return allocated; }

    // Starts `clip` on the channel from its beginning (looping forever with `loop`); `source` names
    // the object playing it, for records.
    virtual void Play(int channel, const AudioClip& clip, float volume, bool loop, std::string_view source) = 0;
    virtual void Stop(int channel) = 0;
    // Volume 0..1 of a channel, also while it plays.
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsChannelPlaying(int channel) const = 0;
    // Holds every channel where it is (the app in the background) or lets them go on; a sound
    // started while held waits too. A held channel still counts as playing.
    virtual void SetPaused(bool paused) { held = paused; }
    bool Paused() const { return held; }

protected:
    // Makes room for `count` channels.
    virtual void GrowChannels(int count) {}

private:
    bool held = false;
    std::vector<int> freeChannels;
    int allocated = 0;
    int used = 0;
};

} // namespace engine
