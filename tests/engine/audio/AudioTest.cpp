/*
 * Checks sound playback from bytes to channel: WAV and Ogg data become clips, sources play them,
 * and the backend in use tells what sounded. The fixture builds a game world for each test, and
 * most tests read the null backend's record instead of listening to a device. Sound positions move
 * only as frames are stepped there, so lengths and ends are checked as exact frame counts. The
 * last test switches the shared audio system to the mixer and must switch it back.
 */
#include "tests/support/TestApp.h"

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/content/Resources.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <fstream>

using namespace engine;

namespace {

// A mono 16-bit WAV file of `seconds` of a 440 Hz tone.
std::vector<uint8_t> ToneWav(float seconds, int rate = 22050)
{
    // Rounded, not truncated, so float error cannot drop a frame: 0.5 s at 22050 Hz gives 11025
    // frames.
    auto frames = uint32_t(std::lround(seconds * float(rate)));
    std::vector<uint8_t> out;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i))); };
    auto put16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field: the 44 header bytes less 8 make 36,
    // plus two bytes per mono frame. For 11025 frames that is 22086.
    put32(36 + frames * 2);
    tag("WAVE");
    tag("fmt ");
    put32(16);
    put16(1);
    put16(1);
    put32(uint32_t(rate));
    put32(uint32_t(rate) * 2);
    put16(2);
    put16(16);
    tag("data");
    put32(frames * 2);
    // The sample goes through int16_t first, because converting a negative floating-point value
    // straight to an unsigned type is undefined.
    for (uint32_t i = 0; i < frames; ++i) put16(uint16_t(int16_t(8000 * std::sin(float(i) * 6.2831853f * 440.f / float(rate)))));
    return out;
}

// Uses EXPECT because ASSERT cannot return from a function with a result. After a failed load the
// caller still gets the null clip.
AudioClipPtr Clip(const char* name, float seconds)
{
    std::string error;
    auto clip = AudioClip::FromWav(ToneWav(seconds), name, error);
    EXPECT_TRUE(clip) << error;
    return clip;
}

} // namespace

class Audio : public ::testing::Test {
protected:
    AudioSource* Source(const char* name, AudioClipPtr clip, bool playOnAwake = false)
    {
        auto* go = GameObject::Create(name);
        // Fields set inside a construction are in place before OnEnable, as when loaded from content.
        app.world().BeginConstruction();
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        s->playOnAwake = playOnAwake;
        app.world().EndConstruction();
        return s;
    }
    // Dereferences without a check, so it is for tests that stay on the null backend; the mixer
    // test goes through Backend() instead.
    NullAudioBackend& Record() { return *AudioSystem::Get().Null(); }
    TestApp app;
};

TEST_F(Audio, WavClipsKnowTheirLengthAndBadFilesAreRefused)
{
    EXPECT_NEAR(Clip("beep", 0.5f)->length(), 0.5f, 1e-4f);
    std::string error;
    EXPECT_FALSE(AudioClip::FromWav({'n', 'o', 'p', 'e'}, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(AudioClip::FromWav({}, "x", error));
}

static std::vector<uint8_t> ReadFile(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The browser build packs its sounds as Ogg Vorbis: a clip knows its length from the stream, and a
// stream that is cut short, or is not Vorbis, is refused.
TEST_F(Audio, OggClipsKnowTheirLengthAndBrokenStreamsAreRefused)
{
    auto ogg = ReadFile(DARTSLICE_SOURCE_DIR "/tests/engine/audio/data/tone-half-second.ogg");
    ASSERT_GT(ogg.size(), 200u);
    std::string error;
    auto clip = AudioClip::FromFile(ogg, "tone", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->frequency, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frames, 11025);
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);

    auto cut = ogg;
    // An Ogg page header alone takes at least 27 bytes, so losing 10 always leaves the last page
    // incomplete.
    cut.resize(cut.size() - 10);
    auto notVorbis = ogg;
    // Byte 26 of an Ogg page holds its segment count, and the segment table follows the 27 fixed
    // bytes. The sum is therefore the start of the first packet; one further skips the packet type
    // and spoils the first letter of "vorbis".
    notVorbis[27 + notVorbis[26] + 1] = 'X';
    const std::vector<uint8_t> cases[] = {cut, notVorbis, {'O', 'g', 'g', 'S'}, std::vector<uint8_t>(ogg.begin(), ogg.begin() + 60)};
    for (const auto& bytes : cases) {
        error.clear();
        EXPECT_FALSE(AudioClip::FromFile(bytes, "x", error)) << bytes.size();
        EXPECT_FALSE(error.empty());
    }
}

TEST_F(Audio, ResourcesLoadClipsFromWavFilesByName)
{
    std::string root = TestApp::MakeTempDir();
    std::filesystem::create_directories(root + "/Audio");
    auto bytes = ToneWav(0.25f);
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // load below.
    std::ofstream(root + "/Audio/点击.wav", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::ofstream(root + "/Audio/broken.wav") << "not a wav";
    std::filesystem::copy_file(DARTSLICE_SOURCE_DIR "/tests/engine/audio/data/tone-half-second.ogg", root + "/Audio/胜利.ogg");
    std::string oldRoot = Resources::Root();
    Resources::SetRoot(root);
    auto clip = Resources::Load<AudioClip>("Audio/点击");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name, "点击");
    EXPECT_NEAR(clip->length(), 0.25f, 1e-4f);
    auto ogg = Resources::Load<AudioClip>("Audio/胜利");
    ASSERT_TRUE(ogg);
    EXPECT_NEAR(ogg->length(), 0.5f, 1e-4f);
    EXPECT_FALSE(Resources::Load<AudioClip>("Audio/broken"));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "Cannot load audio clip"));
    // Root and cache outlive the test: without these two lines later tests would look in a deleted
    // directory or find its clips still cached.
    Resources::SetRoot(oldRoot);
    Resources::ClearCache();
    std::filesystem::remove_all(root);
}

TEST_F(Audio, NullBackendRecordsWhatPlayedAndWhen)
{
    auto* s = Source("Hit", Clip("击木1", 0.5f));
    // Moves the clock off its start, so the recorded time is compared with a value other than
    // zero.
    app.Step(3);
    s->volume = 0.7f;
    s->Play();
    ASSERT_EQ(Record().Plays().size(), 1u);
    const AudioPlayRecord& r = Record().Plays()[0];
    EXPECT_EQ(r.clip, "击木1");
    EXPECT_FLOAT_EQ(r.volume, 0.7f);
    EXPECT_EQ(r.source, "Hit");
    EXPECT_FLOAT_EQ(r.time, Time::time);
    EXPECT_TRUE(Record().Channel(s->channel()).playing);
    EXPECT_EQ(Record().CountOf("击木1"), 1);
}

TEST_F(Audio, NullBackendRecordStaysBoundedAndKeepsCounting)
{
    // A long headless run starts sounds without end: the record keeps the latest, counts all.
    auto* s = Source("Hit", Clip("击木1", 0.01f));
    // Derived from the limit, so the record overflows whatever its size is.
    const size_t starts = NullAudioBackend::KEPT_PLAYS * 3 + 5;
    for (size_t i = 0; i < starts; ++i) s->Play();
    EXPECT_EQ(Record().Plays().size(), NullAudioBackend::KEPT_PLAYS);
    EXPECT_EQ(Record().CountOf("击木1"), int(starts));
    Record().ClearRecord();
    EXPECT_EQ(Record().CountOf("击木1"), 0);
}

TEST_F(Audio, ClipsPlayInRealTimeAndEnd)
{
    // 0.5 s is 30 frames of real time whatever the game's time scale.
    Time::timeScale = 0.1f;
    auto* s = Source("Music", Clip("tone", 0.5f));
    s->Play();
    // 29 frames of 1/60 s reach 0.483 s, just short of the end, and the next step reaches 0.5 s.
    // Under the 0.1 time scale the position would be only about 0.048 s.
    app.Step(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29.f / 60.f, 1e-4f);
    app.Step();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(Record().Channel(s->channel()).playing);

    s->loop = true;
    s->Play();
    // 45 frames are 0.75 s, so the looping clip has wrapped once and stands at 0.25 s.
    app.Step(45);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(Record().Channel(s->channel()).playing);
}

TEST_F(Audio, VolumeChangesApplyWhilePlaying)
{
    auto* s = Source("Fade", Clip("tone", 2.f));
    s->Play();
    for (float v : {0.8f, 0.3f, 0.f}) {
        s->volume = v;
        app.Step();
        EXPECT_FLOAT_EQ(Record().Channel(s->channel()).volume, v);
    }
    s->volume = 5.f; // kept to the valid range
    s->mute = false;
    app.Step();
    EXPECT_FLOAT_EQ(Record().Channel(s->channel()).volume, 1.f);
    // The volume field still holds 5 here, so this shows that mute wins over it.
    s->mute = true;
    app.Step();
    EXPECT_FLOAT_EQ(Record().Channel(s->channel()).volume, 0.f);
}

TEST_F(Audio, PlayOnAwakeAndDeactivation)
{
    auto* s = Source("Ambience", Clip("wind", 3.f), true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(app.log().Contains(LogLevel::Warning, "Cannot play a disabled audio source on Ambience"));
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // The start on creation and the one on reactivation count; the refused Play() leaves no
    // record.
    EXPECT_EQ(Record().CountOf("wind"), 2);
}

TEST_F(Audio, EverySourceHasItsOwnChannelAndTheCountGrows)
{
    auto clip = Clip("tick", 1.f);
    std::vector<AudioSource*> sources;
    // No frame is stepped while these start, so no clip ends and frees its channel for a later
    // source.
    for (int i = 0; i < 40; ++i) {
        sources.push_back(Source("s", clip));
        sources.back()->Play();
    }
    std::set<int> channels;
    for (auto* s : sources) channels.insert(s->channel());
    EXPECT_EQ(channels.size(), 40u);
    EXPECT_GE(AudioSystem::Get().Backend().ChannelCount(), 40);
    // A destroyed source gives its channel back for the next one.
    int freed = sources[5]->channel();
    app.world().DestroyImmediate(sources[5]->gameObject());
    auto* next = Source("next", clip);
    next->Play();
    EXPECT_EQ(next->channel(), freed);
}

TEST_F(Audio, MixerPlaysOnTheDummyDriver)
{
    // SDL's dummy driver consumes sound in real time without a sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!AudioSystem::Get().UseMixer()) GTEST_SKIP() << "no audio device, not even SDL's dummy driver";
    EXPECT_STREQ(AudioSystem::Get().Backend().Name(), "sdl_mixer");
    auto* s = Source("Sfx", Clip("切割1", 1.f));
    s->Play();
    EXPECT_TRUE(AudioSystem::Get().Backend().IsChannelPlaying(s->channel()));
    s->volume = 0.5f;
    app.Step();
    s->Stop();
    EXPECT_FALSE(AudioSystem::Get().Backend().IsChannelPlaying(s->channel()));
    // The source goes while the mixer it played on is still in use; only then does the shared
    // system return to the null backend for the tests that follow.
    app.world().DestroyImmediate(s->gameObject());
    AudioSystem::Get().UseNull();
}
