/*
 * Sound effects and music both run as routines on sources this component owns. Awake settles which
 * instance is live, then fills the pool. PlaySFX gets its clip through the cache, and its routine
 * borrows a source from the front of the deque, waits out the sound and puts the source back at
 * the end. Music has one separate source, whose routine fades down, swaps the clip and fades up.
 * An effect reads the volume fields once as it starts, while the setters push theirs to the music
 * source at once.
 */
#include "game/presentation/AudioManager.h"

#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"

using namespace engine;

Ref<AudioManager> AudioManager::Instance() { return InstanceSlot<AudioManager>::Get(); }

void AudioManager::Reflect(Fields& f)
{
    f("masterVolume", masterVolume);
    f("musicVolume", musicVolume);
    f("sfxVolume", sfxVolume);
    f("musicSource", musicSource);
    f("initialPoolSize", initialPoolSize);
}

void AudioManager::Awake()
{
    if (engine::InstanceSlot<AudioManager>::Get()) {
        // The first manager stays; a copy arriving with a later scene removes itself.
        Destroy(gameObject());
        // Without this return the copy would replace the registered instance and build a second
        // pool.
        return;
    }
    engine::InstanceSlot<AudioManager>::Set(this);
    DontDestroyOnLoad(gameObject());
    Initialise();
}

void AudioManager::Initialise()
{
    audioSourcePool.clear();
    audioClips.clear();
    // Created before the loop, because CreatePooledSource hangs each new source under it.
    sfxParent = GameObject::Create("SFXParent", transform());
    for (int i = 0; i < initialPoolSize; ++i) CreatePooledSource();
    // A source assigned beforehand, such as one read through Reflect, is kept with its own
    // settings.
    if (!musicSource) {
        GameObject* music = GameObject::Create("MusicSource", transform());
        AudioSource* src = music->AddComponent<AudioSource>();
        src->loop = true;
        src->playOnAwake = false;
        musicSource = src;
    }
}

void AudioManager::CreatePooledSource()
{
    GameObject* go = GameObject::Create("PooledAudioSource", sfxParent ? sfxParent->transform() : transform());
    AudioSource* src = go->AddComponent<AudioSource>();
    src->playOnAwake = false;
    audioSourcePool.push_back(src);
    // Counts busy sources too, so taking and giving back leave it alone: with 10 sources and one
    // playing, IdleCount is 9 and PoolCapacity stays 10.
    ++sourceCount;
}

AudioClipPtr AudioManager::GetClip(const std::string& name)
{
    if (auto it = audioClips.find(name); it != audioClips.end()) return it->second;
    std::string path = std::string(AUDIO_RESOURCES_PATH) + name;
    AudioClipPtr clip = Resources::Load<AudioClip>(path);
    if (!clip) {
        // Not remembered: a later request tries (and warns) again.
        Debug::LogWarning("无法加载音频文件: " + path);
        return nullptr;
    }
    audioClips[name] = clip;
    return clip;
}

AudioSource* AudioManager::TakeSource()
{
    // Pooled sources live under the manager, so they only vanish with it.
    while (!audioSourcePool.empty() && !audioSourcePool.front()) {
        audioSourcePool.pop_front();
        --sourceCount;
    }
    // The pool grows on demand: with 10 sources busy, an eleventh sound adds a source, which stays
    // for later use. The deque is empty here, so the new source is also its front.
    if (audioSourcePool.empty()) CreatePooledSource();
    AudioSource* src = audioSourcePool.front().Get();
    audioSourcePool.pop_front();
    return src;
}

void AudioManager::GiveBack(AudioSource* source)
{
    // The routine passes null when its source was destroyed during the wait.
    if (!source) return;
    source->Stop();
    source->clip.reset();
    audioSourcePool.push_back(source);
}

void AudioManager::PlaySFX(const std::string& clipName, float volume, float delay, float duration, bool fadeOut)
{
    AudioClipPtr clip = GetClip(clipName);
    if (!clip) return;
    // Reached with a loaded clip only, so a missing sound never takes a source from the pool.
    StartRoutine(SfxRoutine(std::move(clip), volume, delay, duration, fadeOut));
}

Routine AudioManager::SfxRoutine(AudioClipPtr clip, float volume, float delay, float duration, bool fadeOut)
{
    // The wait comes before TakeSource, so a delayed sound does not hold a source while it is
    // still silent.
    if (delay > 0.f) co_await WaitSeconds(delay);
    AudioSource* src = TakeSource();
    // The source can be destroyed while the routine is suspended, so after each wait it is reached
    // through this reference and not through the raw pointer.
    Ref<AudioSource> ref = src;
    src->clip = clip;
    src->volume = masterVolume * sfxVolume * volume;
    src->Play();
    if (duration > 0.f && fadeOut) {
        float startVolume = src->volume;
        float t = 0.f;
        while (t < duration) {
            t += Time::deltaTime;
            // A straight line down to zero over the duration: from 0.8 with a duration of 2 s, the
            // volume is 0.6 after 0.5 s.
            if (AudioSource* s = ref.Get()) s->volume = startVolume * Mathf::Clamp01(1.f - t / duration);
            co_await NextFrame();
        }
    } else if (duration > 0.f) {
        // The sound is cut at full volume after this time; with no duration given, it plays for
        // the clip's length.
        co_await WaitSeconds(duration);
    } else {
        co_await WaitSeconds(clip->length());
    }
    GiveBack(ref.Get());
}

void AudioManager::PlayMusic(const std::string& clipName, float fadeInTime)
{
    AudioClipPtr clip = GetClip(clipName);
    if (!clip) return;
    StartRoutine(MusicRoutine(std::move(clip), fadeInTime));
}

void AudioManager::StopMusic(float fadeOutTime) { StartRoutine(MusicRoutine(nullptr, fadeOutTime)); }

// Each half takes the full fade time, so a fade of 1 means one second down and one second up. A
// null clip is how StopMusic asks for silence. With a fade of 0 both loops are skipped and the
// clip changes at once, at the current volume.
Routine AudioManager::MusicRoutine(AudioClipPtr clip, float fade)
{
    if (!musicSource) co_return;
    float startVolume = musicSource->volume;
    float t = 0.f;
    while (t < fade) {
        t += Time::deltaTime;
        if (musicSource) musicSource->volume = startVolume * Mathf::Clamp01(1.f - t / fade);
        co_await NextFrame();
    }
    if (!musicSource) co_return;
    musicSource->clip = clip;
    if (clip) musicSource->Play();
    else musicSource->Stop();
    t = 0.f;
    while (t < fade) {
        t += Time::deltaTime;
        // The settings are read again each frame, so a volume changed during the fade in is
        // followed. This half also runs after a stop, which brings the silent source back to
        // normal level.
        if (musicSource) musicSource->volume = Mathf::Clamp01(t / fade) * musicVolume * masterVolume;
        co_await NextFrame();
    }
}

void AudioManager::RefreshMusicVolume()
{
    if (musicSource) musicSource->volume = masterVolume * musicVolume;
}

void AudioManager::SetMasterVolume(float v)
{
    masterVolume = Mathf::Clamp01(v);
    RefreshMusicVolume();
}

void AudioManager::SetMusicVolume(float v)
{
    musicVolume = Mathf::Clamp01(v);
    RefreshMusicVolume();
}

void AudioManager::SetSFXVolume(float v)
{
    sfxVolume = Mathf::Clamp01(v);
    RefreshMusicVolume();
}

void AudioManager::StopAllSFX()
{
    for (auto& s : audioSourcePool)
        if (AudioSource* src = s.Get()) src->Stop();
}
