/*
 * Plays sounds by name through the audio manager and checks how it lends sources from a pool,
 * takes them back, and treats delays, fades, volumes and missing clips. Tests create a fresh app
 * and manager, then step frames by hand at 60 to the second. PoolCapacity less IdleCount is the
 * number of sources lent out, which is how most tests see whether a sound is running.
 */
#include "tests/support/TestApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/presentation/AudioManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

AudioManager* MakeManager() { return GameObject::Create("AudioManager")->AddComponent<AudioManager>(); }

TEST(AudioManager, PoolGrowsByOneWhenEverySourceIsBusy)
{
    TestApp app;
    AudioManager* m = MakeManager();
    EXPECT_EQ(m->PoolCapacity(), 10);
    // The first ten calls empty the pool within one frame, and the eleventh finds no idle source,
    // so one is added.
    for (int i = 0; i < 11; ++i) m->PlaySFX("点击");
    EXPECT_EQ(m->PoolCapacity(), 11);
    EXPECT_EQ(m->IdleCount(), 0u);
    app.StepSeconds(0.5); // the click is shorter than this: every source is back
    EXPECT_EQ(m->IdleCount(), 11u);
    m->PlaySFX("点击");
    EXPECT_EQ(m->PoolCapacity(), 11); // no new source, no new load
}

TEST(AudioManager, MissingClipWarnsEveryTimeAndTakesNoSource)
{
    TestApp app;
    AudioManager* m = MakeManager();
    m->PlaySFX("没有这个");
    m->PlaySFX("没有这个");
    // The second request warns again, so a failed load does not silence later ones.
    EXPECT_EQ(app.log().Count("无法加载音频文件: Audio/没有这个"), 2);
    EXPECT_EQ(m->IdleCount(), 10u);
}

TEST(AudioManager, DelaysAndLengthsCountScaledTime)
{
    TestApp app;
    AudioManager* m = MakeManager();
    Time::timeScale = 0.3f;
    m->PlaySFX("点击", 1.f, 0.5f);
    // 0.5 s of game time at 0.3 is about 1.67 s of real time.
    app.Step(int(1.6 * 60));
    // 96 frames are 1.6 s, or 0.48 s of game time, just short of the delay. A waiting sound holds
    // no source yet. Six more frames make 0.51 s, and one is taken.
    EXPECT_EQ(m->IdleCount(), 10u);
    app.Step(int(0.1 * 60));
    EXPECT_EQ(m->IdleCount(), 9u);
}

TEST(AudioManager, FadeOutFallsLinearlyThenGivesTheSourceBack)
{
    TestApp app;
    AudioManager* m = MakeManager();
    m->SetSFXVolume(0.8f);
    m->PlaySFX("击铁1", 1.f, 0.f, 2.f, true);
    AudioSource* src = nullptr;
    // Just one sound was started, so the source that is playing is the one that fades.
    for (auto* s : app.world().FindObjectsOfType<AudioSource>())
        if (s->isPlaying()) src = s;
    ASSERT_NE(src, nullptr);
    EXPECT_NEAR(src->volume, 0.8f, 1e-5f);
    // Half of the 2 s fade leaves half of 0.8. At 2.05 s the source is stopped and idle again.
    app.StepSeconds(1.0);
    EXPECT_NEAR(src->volume, 0.4f, 0.02f);
    app.StepSeconds(1.05);
    EXPECT_FALSE(src->isPlaying());
    EXPECT_EQ(m->IdleCount(), 10u);
}

TEST(AudioManager, VolumesAreClampedAndASecondManagerRemovesItself)
{
    TestApp app;
    AudioManager* m = MakeManager();
    m->SetMasterVolume(1.5f);
    m->SetMusicVolume(-1.f);
    EXPECT_FLOAT_EQ(m->masterVolume, 1.f);
    EXPECT_FLOAT_EQ(m->musicVolume, 0.f);
    EXPECT_FLOAT_EQ(m->musicSource->volume, 0.f);
    // The second manager's object is gone after one frame, and the instance is still the first
    // one.
    Ref<GameObject> second = MakeManager()->gameObject();
    app.Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(AudioManager::Instance().Get(), m);
}

TEST(AudioManager, PlaysTheGeneratedClips)
{
    TestApp app;
    AudioManager* m = MakeManager();
    for (const char* clip : {"点击", "滑动发射1", "切割1", "击铁1", "击铁2", "击木1", "击木2", "普通撞击"}) m->PlaySFX(clip);
    EXPECT_FALSE(app.log().Contains(LogLevel::Warning, "无法加载音频文件"));
    // Eight clips started in one frame hold eight of the ten sources.
    EXPECT_EQ(m->IdleCount(), 2u);
}

} // namespace
