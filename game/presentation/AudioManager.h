#pragma once
// The long-lived sound service: sound effects by clip name on a pool of reusable sources, and
// music with fades. Clips load on first use from "Audio/" and stay cached.
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

#include <deque>
#include <map>
#include <string>

class AudioManager : public engine::Component {
    ENGINE_COMPONENT(AudioManager)
public:
    static constexpr const char* AUDIO_RESOURCES_PATH = "Audio/";

    // The single live manager (none before one was created).
    static engine::Ref<AudioManager> Instance();

    float masterVolume = 1.f;
    float musicVolume = 1.f;
    float sfxVolume = 1.f;
    engine::Ref<engine::AudioSource> musicSource;
    engine::Ref<engine::GameObject> sfxParent;
    int initialPoolSize = 10;

    void PlaySFX(const std::string& clipName, float volume = 1.f, float delay = 0.f, float duration = 0.f, bool fadeOut = false);
    void PlayMusic(const std::string& clipName, float fadeInTime = 1.f);
    void StopMusic(float fadeOutTime = 1.f);
    void SetMasterVolume(float volume);
    void SetMusicVolume(float volume);
    void SetSFXVolume(float volume);
    // Stops the idle pooled sources (playing ones belong to their routines).
    void StopAllSFX();

    // Sources owned by the manager: idle in the pool plus busy in routines.
    int PoolCapacity() const { return sourceCount; }
    size_t IdleCount() const { return audioSourcePool.size(); }

    void Awake() override;
    void Reflect(engine::Fields& f) override;

private:
    void Initialise();
    void CreatePooledSource();
    engine::AudioClipPtr GetClip(const std::string& name);
    engine::AudioSource* TakeSource();
    void GiveBack(engine::AudioSource* source);
    void RefreshMusicVolume();
    engine::Routine SfxRoutine(engine::AudioClipPtr clip, float volume, float delay, float duration, bool fadeOut);
    engine::Routine MusicRoutine(engine::AudioClipPtr clip, float fade);

    std::deque<engine::Ref<engine::AudioSource>> audioSourcePool;
    std::map<std::string, engine::AudioClipPtr> audioClips;
    int sourceCount = 0;
};
