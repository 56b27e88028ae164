#include "tests/support/TestApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/ui/UiCues.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/UiSounds.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

GameObject* MakeManagerWithSounds()
{
    World::Get().BeginConstruction();
    GameObject* go = GameObject::Create("AudioManager");
    go->AddComponent<AudioManager>();
    go->AddComponent<UiSounds>();
    World::Get().EndConstruction();
    return go;
}

int Played(const char* clip) { return AudioSystem::Get().Null()->CountOf(clip); }

TEST(UiSounds, APressPlaysThePressClipAndAnyOtherCueTheClipOfItsNameOnceThoughASecondManagerArrived)
{
    TestApp app;
    Ref<GameObject> first = MakeManagerWithSounds();
    app.Step();
    // A later scene brings its own manager: it removes itself, and its sounds never double ours.
    MakeManagerWithSounds();
    UiCues::Raise("press");
    UiCues::Raise("面板");
    app.Step();
    UiCues::Raise("press");
    EXPECT_EQ(Played("按钮"), 2);
    EXPECT_EQ(Played("面板"), 1);
    EXPECT_TRUE(first);
    EXPECT_EQ(World::Get().FindObjectsOfType<UiSounds>().size(), 1u);
    // A cue without a clip warns as any missing clip does, and plays nothing.
    UiCues::Raise("没有这个");
    EXPECT_EQ(app.log().Count("无法加载音频文件: Audio/没有这个"), 1);
}

} // namespace
