#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {

void AudioSource::Reflect(Fields& f)
{
    f("clip", clip);
    f("volume", volume);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("mute", mute);
}

float AudioSource::EffectiveVolume() const
{
    if (mute || !std::isfinite(volume)) return 0.f;
    return std::clamp(volume, 0.f, 1.f);
}

void AudioSource::Play()
{
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Cannot play a disabled audio source on " + gameObject()->name);
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    AudioBackend& b = sys.Backend();
    if (channelId < 0 || channelOwner != sys.Generation()) {
        channelId = b.AcquireChannel();
        channelOwner = sys.Generation();
    }
    playingClip = clip;
    playingLoop = loop;
    position = 0.f;
    startFrame = Time::frameCount;
    appliedVolume = EffectiveVolume();
    playing = true;
    b.Play(channelId, *clip, appliedVolume, loop, gameObject()->name);
    sys.Track(this);
}

void AudioSource::Stop()
{
    if (!playing) return;
    playing = false;
    position = 0.f;
    playingClip.reset();
    AudioSystem& sys = AudioSystem::Get();
    if (channelId >= 0 && channelOwner == sys.Generation()) sys.Backend().Stop(channelId);
}

void AudioSource::OnEnable()
{
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDestroy()
{
    Stop();
    AudioSystem& sys = AudioSystem::Get();
    if (channelId >= 0 && channelOwner == sys.Generation()) sys.Backend().ReleaseChannel(channelId);
    channelId = -1;
}

void AudioSource::Tick(float realDt)
{
    if (!playing) return;
    // Giving a playing source another clip ends the old sound, as a new clip would need a Play.
    if (clip != playingClip) {
        Stop();
        return;
    }
    AudioSystem& sys = AudioSystem::Get();
    if (channelOwner != sys.Generation()) {
        Stop();
        return;
    }
    AudioBackend& b = sys.Backend();
    // The frame of Play counts as the clip's start.
    if (Time::frameCount != startFrame) position += realDt;
    float len = playingClip->length();
    // Frame steps add up in floats; a clip this close to its end has ended.
    if (position + 1e-5f >= len) {
        if (!loop || !(len > 0)) {
            Stop();
            return;
        }
        position = std::fmod(position, len);
        if (position + 1e-5f >= len) position = 0.f;
        // A source switched to looping after it started needs its channel restarted at the wrap.
        if (!playingLoop) {
            playingLoop = true;
            b.Play(channelId, *playingClip, EffectiveVolume(), true, gameObject()->name);
            appliedVolume = EffectiveVolume();
        }
    }
    float v = EffectiveVolume();
    if (v != appliedVolume) {
        appliedVolume = v;
        b.SetVolume(channelId, v);
    }
}

} // namespace engine
