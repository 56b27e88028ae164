// Broken content: each problem is logged with its file, object path and field, and the rest loads.
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/Instantiate.h"
#include "engine/content/SceneManager.h"

using namespace engine;

namespace {
// Walks a slash-separated path below go and gives null when go is null or the path leads nowhere.
// Passing null through lets a check compare the result with nullptr even when the template itself
// failed to build.
GameObject* Child(GameObject* go, const char* path)
{
    Transform* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}
} // namespace

// Runs the cases through one loop: clear the log, build the template, look for the expected error
// lines, compare their number, then check what survived. To add a case, list each error the file
// causes, since one extra or one missing fails the count.
TEST_F(ContentTest, BrokenTemplatesReportWhereAndLoadTheRest)
{
    struct Case {
        const char* path;
        std::vector<std::string> lines; // each expected in one error line
        std::function<void(GameObject*)> rest;
    };
    const Case cases[] = {
        {"Broken/Syntax",
         {"Broken/Syntax.json: parse error at line 3, column 41", "Instantiate: the template is missing"},
         [](GameObject* go) { EXPECT_EQ(go, nullptr); }},
        {"Broken/Unknown",
         {"Broken/Unknown.json: object \"Root/Child\", field \"components[1]\": unknown component type \"Nope\""},
         [](GameObject* go) {
             // The unknown type stands at index 1 of the component list, counted from 0. Finding
             // both Gun and Weapon shows that the loader skips that entry alone and keeps reading
             // the list.
             GameObject* child = Child(go, "Child");
             ASSERT_NE(child, nullptr);
             EXPECT_EQ(child->GetComponent<Gun>()->damage, 4);
             EXPECT_EQ(child->GetComponent<Weapon>()->damage, 6);
         }},
        {"Broken/WrongKind",
         {"Broken/WrongKind.json: object \"Root/Child\", field \"Weapon.damage\": expected an integer, got a string (\"lots\")",
          "Broken/WrongKind.json: object \"Root/Child\", field \"Weapon.ints[1]\": expected an integer, got a string",
          "Broken/WrongKind.json: object \"Root/Child\", field \"Weapon.mode\": unknown value \"Sideways\" (one of Ad, Coin, Level)",
          "Broken/WrongKind.json: object \"Root/Child\", field \"Weapon.mode\": unknown value 7 (not one of the kind's values)"},
         [](GameObject* go) {
             auto* w = Child(go, "Child")->GetComponent<Weapon>();
             // 0 is the default from the Weapon class: a value of the wrong kind leaves the field
             // as it was, while speed beside it still loads.
             EXPECT_EQ(w->damage, 0);
             EXPECT_FLOAT_EQ(w->speed, 2.5f);
             // A bad list element keeps its place with a default value, so the elements after it
             // don't shift: the error is at ints[1], and the result is 1, 0, 3 rather than 1, 3.
             EXPECT_EQ(w->ints, (std::vector<int>{1, 0, 3}));
             EXPECT_EQ(w->mode, Mode::Ad);
             // A number that names no value keeps the default as well.
             auto weapons = Child(go, "Child")->GetComponents<Weapon>();
             // Must be an ASSERT, because the next line indexes the second Weapon.
             ASSERT_EQ(weapons.size(), 2u);
             EXPECT_EQ(weapons[1]->mode, Mode::Ad);
         }},
        {"Broken/Unresolved",
         {"Broken/Unresolved.json: object \"Root\", field \"Weapon.target\": reference \"Root/Missing\" does not resolve"},
         [](GameObject* go) {
             auto* w = go->GetComponent<Weapon>();
             // The reference that can't be resolved stays unset, while gun in the same component
             // still finds its target.
             EXPECT_FALSE(w->target);
             EXPECT_EQ(w->gun.Get(), Child(go, "Child")->GetComponent<Gun>());
             EXPECT_EQ(w->damage, 8);
         }},
        {"Broken/CycleA",
         {"Broken/CycleB.json: object \"B/A\", field \"template\": template cycle: Broken/CycleA -> Broken/CycleB -> Broken/CycleA"},
         [](GameObject* go) {
             // The cycle is cut where CycleA would appear for the second time. The outer CycleA
             // and the B inside it are built, B/A is not, and the sibling Fine is unaffected.
             ASSERT_NE(go, nullptr);
             EXPECT_NE(Child(go, "B"), nullptr);
             EXPECT_NE(Child(go, "Fine"), nullptr);
             EXPECT_EQ(Child(go, "B/A"), nullptr);
             EXPECT_EQ(go->GetComponent<Gun>()->damage, 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The cases share one fixture and so one log; without clearing it, the count below would
        // include the errors of earlier cases.
        log->Clear();
        // For Broken/Syntax the load gives null and Instantiate then reports the missing template
        // itself, which is why that case lists two lines.
        GameObject* go = Instantiate(Resources::Load<Template>(c.path));
        for (const auto& line : c.lines) EXPECT_TRUE(log->Contains(LogLevel::Error, line)) << "missing: " << line << "\nlog:\n" << LogText();
        // Together with the loop above this rules out unexpected errors: WrongKind, for example,
        // must give exactly 4.
        EXPECT_EQ(Errors(), int(c.lines.size())) << LogText();
        c.rest(go);
    }
}

TEST_F(ContentTest, BrokenSceneObjectsReportAndTheSceneStillLoads)
{
    // The load counts as successful although single objects in the file are broken.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Broken"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Scenes/Broken.json: object \"Bad\", field \"layer\": unknown layer \"NoSuchLayer\""));
    EXPECT_TRUE(log->Contains(LogLevel::Error,
                              "Scenes/Broken.json: object \"Bad\", field \"transform.position\": expected a list of 3 numbers"));
    // A missing template is reported twice: once by the resource load, and once with the scene
    // file and the object that asked for it.
    EXPECT_TRUE(log->Contains(LogLevel::Error, "missing template \"Test/Missing\""));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Scenes/Broken.json: object \"Bad/Missing\", field \"template\": template \"Test/Missing\" could not be loaded"));
    EXPECT_NE(World::Get().Find("Good"), nullptr);
    // Bad itself exists in spite of its unknown layer and malformed position; those errors cost it
    // fields, not its place in the scene.
    EXPECT_NE(World::Get().Find("Bad"), nullptr);
    EXPECT_NE(World::Get().Find("AlsoGood"), nullptr);
    EXPECT_EQ(World::Get().Find("Good")->GetComponent<Gun>()->damage, 2);
}

// A scene file that can't be parsed still becomes the active scene, but with no root objects, so
// the caller gets true and has to look at the log for the failure.
TEST_F(ContentTest, SceneFileWithASyntaxErrorOpensEmpty)
{
    std::string dir = ContentTestRoot();
    // Broken/Syntax.json stands in for a scene through a path outside the build.
    ASSERT_TRUE(SceneManager::LoadSceneNow("Broken/Syntax"));
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Broken/Syntax.json: parse error at line 3"));
    // The scene's name is the last part of the path it was loaded by.
    EXPECT_EQ(SceneManager::GetActiveScene()->name, "Syntax");
    EXPECT_TRUE(SceneManager::GetActiveScene()->RootTransforms().empty());
}

// Covers failures of a whole data asset: a file that doesn't parse and a file of another shape
// both give null plus an error line.
TEST_F(ContentTest, BrokenDataAssetsReportAndKeepGoodFields)
{
    EXPECT_EQ(Resources::Load<TestTable>("Broken/Syntax"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Broken/Syntax.json: parse error"));
    // A template file is not a data asset.
    EXPECT_EQ(Resources::Load<DataAsset>("Test/Turret"), nullptr);
    EXPECT_TRUE(log->Contains(LogLevel::Error, "Test/Turret.json: a data asset is an object with a \"type\""));
}
