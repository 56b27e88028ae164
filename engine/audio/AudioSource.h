#pragma once
// Plays a clip on its own channel. Sound runs in real time: the game's time scale does not slow it.
// `time`, `isPlaying` and the end of a clip follow the engine's clock, so headless runs, the null
// back-end and the mixer agree frame by frame.
#include "engine/audio/AudioClip.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
    ENGINE_COMPONENT(AudioSource)
public:
    AudioClipPtr clip;
    float volume = 1.f;      // 0..1; a change applies at the end of the frame, also while playing
    bool loop = false;
    bool playOnAwake = true; // plays whenever the source becomes active and enabled
    bool mute = false;

    void Reflect(Fields& f) override;

    // Starts the clip from its beginning (restarting it when it already plays).
    void Play();
    void Stop();
    bool isPlaying() const { return playing; }
    // Seconds into the clip.
    float time() const { return position; }
    // The back-end channel this source owns, -1 before its first Play.
    int channel() const { return channelId; }

    void OnEnable() override;
    void OnDisable() override { Stop(); }
    void OnDestroy() override;

private:
    friend class AudioSystem;
    // Advances by the frame's real step; ends or wraps the clip, pushes volume changes.
    void Tick(float realDt);
    float EffectiveVolume() const;

    AudioClipPtr playingClip;
    float position = 0.f;
    float appliedVolume = -1.f;
    long startFrame = -1;
    int channelId = -1;
    int channelOwner = 0; // which back-end the channel belongs to
    bool playing = false;
    bool playingLoop = false;
};

} // namespace engine
