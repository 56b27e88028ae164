// Scenes: build settings, loads at the end of the frame, background loads, survivors, dumps.
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/SceneManager.h"
#include "tests/support/TestApp.h"

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace engine;

TEST_F(ContentTest, BuildSettingsNameTheScenesInOrder)
{
    // The three test scenes have the indices 0 to 2: First, Level and Broken. Other tests here
    // load by these numbers.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 3);
    EXPECT_EQ(SceneManager::ScenePathByBuildIndex(1), "Scenes/Level");
    EXPECT_EQ(SceneManager::BuildIndexByName("Broken"), 2);
    EXPECT_EQ(SceneManager::BuildIndexByName("Nope"), -1);
}

TEST_F(ContentTest, BuiltInBuildHasTheFourScenesInOrder)
{
    // Their content needs every module's types; here only the build order and the files count.
    Resources::SetRoot(Resources::DefaultRoot());
    // An ASSERT, because the loop below asks for indices 0 to 3.
    ASSERT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    const char* names[] = {"Start", "Menu", "LoadingScene", "Game"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(SceneManager::BuildIndexByName(names[i]), i);
        EXPECT_FALSE(Resources::FindFile(SceneManager::ScenePathByBuildIndex(i), {".json"}).empty()) << names[i];
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// LoadScene only requests the switch; the old scene stays active until the frame ends. This lets
// code that asks for a scene finish its frame with its objects intact.
TEST_F(ContentTest, LoadSceneReplacesTheSceneAtTheEndOfTheFrame)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    GameObject* camera = World::Get().Find("Camera");
    ASSERT_NE(camera, nullptr);
    // The raw pointer can't be used once the scene is gone, so a Ref is taken beforehand to ask
    // whether the camera still exists.
    Ref<GameObject> cameraRef(camera);
    SceneManager::LoadScene("Level");
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "First");
    Frame();
    EXPECT_FALSE(cameraRef);
    Scene* scene = SceneManager::GetActiveScene();
    EXPECT_EQ(scene->name, "Level");
    EXPECT_EQ(scene->buildIndex, 1);

    // Cross-references between nested instances, and an instance's override of its template.
    GameObject* boss = World::Get().Find("Boss");
    GameObject* left = World::Get().Find("Left");
    GameObject* right = World::Get().Find("Right");
    ASSERT_TRUE(boss && left && right);
    // Boss refers to a part inside one nested instance and to a component of another, so both must
    // be built before its references are resolved.
    EXPECT_EQ(boss->GetComponent<Weapon>()->target.Get(), right->transform()->Find("Barrel")->gameObject());
    EXPECT_EQ(boss->GetComponent<Weapon>()->gun.Get(), left->GetComponent<Gun>());
    // Left shows the template's damage of 3, while Right overrides it with 9. The single Gun on
    // Right shows that the override changed the existing component instead of adding a second one.
    EXPECT_EQ(right->GetComponent<Gun>()->damage, 9);
    EXPECT_EQ(left->GetComponent<Gun>()->damage, 3);
    EXPECT_EQ(right->GetComponents<Gun>().size(), 1u);
    EXPECT_EQ(right->transform()->GetLocalPosition(), Vector3(2, 0, 0));
    EXPECT_EQ(World::Get().Find("Level")->layer, 4);

    SceneManager::LoadScene(0);
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "First");
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Bad requests by index and by name must leave no trace besides the error: no pending switch, and
// the same scene after a frame.
TEST_F(ContentTest, InvalidSceneIndexOrNameLogsAndDoesNothing)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    // With three scenes, 3 is the first index past the end; -1 is also what BuildIndexByName gives
    // for an unknown name.
    for (int index : {-1, 3, 99}) {
        log->Clear();
        SceneManager::LoadScene(index);
        EXPECT_EQ(SceneManager::LoadSceneAsync(index), nullptr);
        EXPECT_TRUE(log->Contains(LogLevel::Error, "Scene build index " + std::to_string(index) + " is invalid")) << index;
    }
    SceneManager::LoadScene("Nowhere");
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Scene \"Nowhere\""));
    // Checked before the frame runs, so a wrongly queued switch is seen here and not only by its
    // effect.
    EXPECT_FALSE(World::Get().SceneSwitchPending());
    Frame();
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "First");
}

TEST_F(ContentTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    auto op = SceneManager::LoadSceneAsync("Level");
    ASSERT_NE(op, nullptr);
    // Set before the first frame, so the load has no chance to activate the scene early.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress, 0.f);
    float last = 0;
    for (int i = 0; i < 3; ++i) {
        Frame();
        // Progress must grow in each of the first three frames, not jump once and stand still.
        EXPECT_GT(op->progress, last);
        last = op->progress;
    }
    // Far more frames than the load needs: progress rests at 0.9 and the old scene stays active
    // for as long as activation is held back.
    Frame(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "First");

    // One frame is enough from here, since the loading itself is already finished.
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Level");
    EXPECT_NE(World::Get().Find("Boss"), nullptr);
    EXPECT_EQ(World::Get().Find("Camera"), nullptr);
}

TEST_F(ContentTest, BackgroundLoadWithActivationAllowedFinishesInAFewFrames)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    auto op = SceneManager::LoadSceneAsync(1);
    int frames = 0;
    // The limit of 20 turns a load that never finishes into a failed check instead of an endless
    // loop.
    while (!op->isDone && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_TRUE(op->isDone);
    // More than one frame shows that the work really was spread out; at most 5 keeps the wait
    // short.
    EXPECT_GT(frames, 1);
    EXPECT_LE(frames, 5);
    EXPECT_EQ(SceneManager::GetActiveScene()->buildIndex, 1);
}

TEST_F(ContentTest, ObjectsMarkedToSurviveAreCarriedOver)
{
    ASSERT_TRUE(SceneManager::LoadSceneNow("First"));
    GameObject* keeper = World::Get().Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    DontDestroyOnLoad(keeper);
    // Both objects come from the same scene and only one was marked, so the pair shows that the
    // mark is what makes the difference.
    Ref<GameObject> keeperRef(keeper), cameraRef(World::Get().Find("Camera"));
    SceneManager::LoadScene("Level");
    Frame();
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(cameraRef);
    EXPECT_EQ(keeper->GetComponent<Gun>()->damage, 7);
    // Goes back to First with the background load, since survivors have to be carried over on that
    // path too.
    auto op = SceneManager::LoadSceneAsync("First");
    while (!op->isDone) Frame();
    EXPECT_TRUE(keeperRef);
    // The survivor and the Keeper the reloaded scene brings.
    EXPECT_EQ(World::Get().FindObjectsOfType<Gun>().size(), 2u);
}

// Dumping writes a scene out as JSON with its objects, components and references, but leaves the
// running world without its components.
TEST_F(ContentTest, DumpShowsTheScenesObjectsAndFieldsWithoutRunningThem)
{
    std::string text = SceneManager::DumpScene("Level");
    ASSERT_FALSE(text.empty());
    auto dump = nlohmann::json::parse(text);
    EXPECT_EQ(dump["scene"], "Level");
    EXPECT_EQ(dump["buildIndex"], 1);
    const auto& boss = dump["objects"][1];
    EXPECT_EQ(boss["name"], "Boss");
    EXPECT_EQ(boss["components"][0]["type"], "Weapon");
    EXPECT_EQ(boss["components"][0]["target"]["ref"], "Level/Right/Barrel");
    // Child 1 of the first object is the nested Right: the dump shows its overridden damage of 9,
    // not the template's 3.
    EXPECT_EQ(dump["objects"][0]["children"][1]["components"][0]["damage"], 9);
    EXPECT_TRUE(World::Get().FindObjectsOfType<Weapon>(true).empty());
    EXPECT_EQ(SceneManager::DumpScene("Nowhere"), "");
}

// A plain TEST without the content fixture, since the app sets up its own engine state. It
// therefore registers the types itself and puts the resource root back at the end.
TEST(ContentApp, StartsInTheSceneNamedByTheOptions)
{
    RegisterContentTestTypes();
    Options opts;
    opts.assetsDir = ContentTestRoot();
    {
        // Without a scene named, the build's first scene starts (TestApp would start empty).
        Options plain = opts;
        plain.headless = true;
        // Each app run gets a data folder of its own, which is removed after Shutdown.
        plain.dataDir = TestApp::MakeTempDir();
        App app(plain);
        ASSERT_TRUE(app.Init());
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "First");
        EXPECT_NE(engine::World::Get().Find("Keeper"), nullptr);
        app.Shutdown();
        std::filesystem::remove_all(plain.dataDir);
    }
    // Now the scene is named in the options, which must win over the first scene of the build.
    opts.scene = "Level";
    {
        TestApp app(opts);
        EXPECT_EQ(engine::SceneManager::GetActiveScene()->name, "Level");
        app.Step(3);
        EXPECT_NE(engine::World::Get().Find("Boss"), nullptr);
    }
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
}

TEST(ContentApp, DumpSceneOptionPrintsTheSceneAndExitsCleanly)
{
    RegisterContentTestTypes();
    Options opts;
    opts.headless = true;
    opts.assetsDir = ContentTestRoot();
    opts.dataDir = TestApp::MakeTempDir();
    opts.dumpScene = "First";
    testing::internal::CaptureStdout();
    // The temporary App is destroyed at the end of this line, so whatever it prints while closing
    // is captured too.
    int rc = App(opts).Run();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0);
    // The whole output has to parse, so any other line printed to stdout would break this; log
    // text must not end up there.
    auto dump = nlohmann::json::parse(out);
    EXPECT_EQ(dump["scene"], "First");
    EXPECT_EQ(dump["objects"][1]["components"][0]["damage"], 7);

    opts.dumpScene = "Nowhere";
    // An unknown scene has to show in the exit code, which is what a calling script can test.
    EXPECT_NE(App(opts).Run(), 0);
    std::filesystem::remove_all(opts.dataDir);
    engine::Resources::SetRoot(engine::Resources::DefaultRoot());
}
