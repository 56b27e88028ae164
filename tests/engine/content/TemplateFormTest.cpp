// Templates read once into a form: later instances are the same objects with the same fields as
// when built from the file, a faulty template reports its faults on every instance, and a form
// that no longer fits is given up for the file.
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/Instantiate.h"
#include "engine/content/internal/ContentFiles.h"
#include "engine/content/internal/FieldTapeReader.h"
#include "engine/content/internal/JsonReader.h"
#include "engine/content/internal/TemplateForm.h"
#include "engine/content/internal/TreeBuilder.h"
#include "engine/content/internal/TreeWriter.h"
#include "tests/support/TestApp.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// Reads "b" only while `readsB` holds: a Reflect that reads otherwise from one instance to the next.
class Shifty : public Component {
    ENGINE_COMPONENT(Shifty)
public:
    static inline bool readsB = true;
    int a = 0, b = 0;
    void Reflect(Fields& f) override
    {
        f("a", a);
        if (readsB) f("b", b);
    }
};

// One instance of `tpl`, from its file or from its form (recording the form on the first one),
// written out with every field and pose before Awake; "null" when none was made.
std::string InstanceDump(const std::shared_ptr<Template>& tpl, bool forms)
{
    World& world = World::Get();
    content::TreeBuilder builder;
    builder.SetUseForms(forms);
    world.BeginConstruction();
    GameObject* go = builder.BuildTemplate(*tpl, nullptr);
    std::string dump = go ? content::TreeWriter::WriteObject(go).dump(1) : "null";
    world.EndConstruction();
    builder.ApplyDeferredActivations();
    if (go) world.DestroyImmediate(go);
    return dump;
}

// Every content line an instance wrote (level and text), in order.
std::vector<std::string> LinesOf(const LogCapture& log)
{
    std::vector<std::string> out;
    for (const LogEntry& e : log.Entries())
        if (e.level != LogLevel::Info) out.push_back(std::string(LogLevelName(e.level)) + ": " + e.text);
    return out;
}

bool HasForm(const std::shared_ptr<Template>& tpl) { return tpl && tpl->Data().form != nullptr; }

// The resource paths of the templates in these folders of `root` (data assets left out).
std::vector<std::string> TemplatesUnder(const std::string& root, std::initializer_list<const char*> folders)
{
    std::vector<std::string> out;
    for (const char* folder : folders)
        for (const auto& e : std::filesystem::recursive_directory_iterator(root + "/" + folder)) {
            if (e.path().extension() != ".json") continue;
            std::ifstream in(e.path());
            nlohmann::ordered_json j = nlohmann::ordered_json::parse(in, nullptr, false, true);
            if (!j.is_object() || j.contains("type")) continue;
            std::string rel = std::filesystem::relative(e.path(), root).replace_extension().generic_string();
            out.push_back(rel);
        }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(TemplateForm, EveryRealEnemyAndLevelTemplateIsBuiltFromItsFormAsFromItsFile)
{
    TestApp app;
    app.log().Clear();
    std::vector<std::string> paths = TemplatesUnder(Resources::Root(), {"Enemies", "Levels", "Props", "Effects", "Weapons"});
    ASSERT_GE(paths.size(), 60u);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        auto tpl = Resources::Load<Template>(path);
        ASSERT_NE(tpl, nullptr);
        std::string fromFile = InstanceDump(tpl, false);
        EXPECT_EQ(InstanceDump(tpl, true), fromFile); // recording (unless it was, nested in another)
        ASSERT_TRUE(HasForm(tpl)) << "the first instance logged a problem:\n" << testing::PrintToString(LinesOf(app.log()));
        EXPECT_EQ(InstanceDump(tpl, true), fromFile);
        EXPECT_EQ(InstanceDump(tpl, true), fromFile);
    }
    EXPECT_EQ(LinesOf(app.log()), std::vector<std::string>{});
}

TEST_F(ContentTest, TemplatesOfEveryFieldKindAndOverrideAreBuiltFromTheirFormAsFromTheirFile)
{
    // Every kind of field, nested instances with references into them, and overrides that give
    // only some members of a vector, colour, rotation or record.
    for (const char* path : {"Test/Turret", "Test/Squad", "Test/Armory", "Test/Overrides"}) {
        SCOPED_TRACE(path);
        auto tpl = Resources::Load<Template>(path);
        std::string fromFile = InstanceDump(tpl, false);
        ASSERT_NE(fromFile, "null");
        InstanceDump(tpl, true);
        ASSERT_TRUE(HasForm(tpl)) << LogText();
        EXPECT_EQ(InstanceDump(tpl, true), fromFile);
    }
    EXPECT_EQ(Errors(), 0) << LogText();
    EXPECT_EQ(log->Count("Warning"), 0) << LogText();

    // The override's members as authored over the nested template's values.
    GameObject* go = Instantiate(Resources::Load<Template>("Test/Overrides"));
    auto* w = go->transform()->Find("Partial")->gameObject()->GetComponent<Weapon>();
    EXPECT_EQ(w->v3, Vector3(1, 2, 9));
    EXPECT_EQ(w->v4, Vector4(1, 2, 3, 0));
    EXPECT_EQ(w->drops, (std::vector<Drop>{{"coin", 7}}));
    EXPECT_EQ(w->main, (Drop{"key", 2}));
    EXPECT_EQ(w->table, nullptr);
    EXPECT_EQ(w->mode, Mode::Ad);
}

TEST_F(ContentTest, ATapeWritesOnlyTheMembersTheFileGaveOverWhatTheFieldsHoldThen)
{
    // Recorded over a component's defaults, played over other values (an instance's override of
    // a nested template whose values differ): the result is what the file's reader makes of them.
    auto entry = nlohmann::ordered_json::parse(R"({"v2": {"x": 4}, "v3": {"y": 7}, "v4": {"w": 0}, "color": {"g": 0.5},
        "rot": {"y": 90}, "drops": [{"count": 7}], "main": {}, "label": "new"})");
    content::ContentLog contentLog;
    content::FieldTape tape;
    GameObject* go = GameObject::Create("Holder");
    auto* recorded = go->AddComponent<Weapon>();
    content::JsonReader recorder(entry, contentLog, nullptr);
    recorder.Record(&tape);
    recorder.ReadObject([&](Fields& f) { recorded->Reflect(f); });
    ASSERT_EQ(contentLog.errors + contentLog.warnings, 0);

    auto* played = go->AddComponent<Weapon>();
    auto* read = go->AddComponent<Weapon>();
    for (Weapon* w : {played, read}) {
        w->v2 = {1, 2};
        w->v3 = {1, 2, 3};
        w->v4 = {1, 2, 3, 4};
        w->color = {0.1f, 0.2f, 0.3f, 0.4f};
        w->rot = Quaternion::Euler(10, 20, 30);
        w->drops = {{"coin", 5}, {"gem", 1}};
        w->main = {"key", 2};
    }
    std::vector<content::PendingRef> refs;
    content::FieldTapeReader player(tape, refs);
    player.ReadObject([&](Fields& f) { played->Reflect(f); });
    EXPECT_TRUE(player.Fits());
    content::JsonReader reader(entry, contentLog, nullptr);
    reader.ReadObject([&](Fields& f) { read->Reflect(f); });

    EXPECT_EQ(played->v2, read->v2);
    EXPECT_EQ(played->v3, read->v3);
    EXPECT_EQ(played->v4, read->v4);
    EXPECT_EQ(played->color, read->color);
    EXPECT_EQ(played->rot, read->rot);
    EXPECT_EQ(played->drops, read->drops);
    EXPECT_EQ(played->main, read->main);
    EXPECT_EQ(played->label, "new");
    EXPECT_EQ(played->v3, Vector3(1, 7, 3));
    EXPECT_EQ(played->drops, (std::vector<Drop>{{"coin", 7}}));
}

TEST_F(ContentTest, AFaultyTemplateReportsTheSameLinesOnEveryInstance)
{
    // CycleA itself is sound and is built from its form; the cycle is in CycleB, which is read
    // from its file every time.
    const std::pair<const char*, bool> cases[] = {
        {"Broken/Unknown", false}, {"Broken/WrongKind", false}, {"Broken/Unresolved", false}, {"Broken/CycleA", true}};
    for (auto [path, sound] : cases) {
        SCOPED_TRACE(path);
        auto tpl = Resources::Load<Template>(path);
        std::vector<std::string> first;
        for (int i = 0; i < 3; ++i) {
            log->Clear();
            GameObject* go = Instantiate(tpl);
            ASSERT_NE(go, nullptr);
            std::vector<std::string> lines = LinesOf(*log);
            if (i == 0) first = lines;
            EXPECT_FALSE(lines.empty());
            EXPECT_EQ(lines, first) << "instance " << i;
            World::Get().DestroyImmediate(go);
        }
        EXPECT_EQ(HasForm(tpl), sound);
    }
}

TEST_F(ContentTest, AReflectThatReadsOtherwiseThanWhenRecordedIsReadFromTheFile)
{
    TypeRegistry::RegisterComponent<Shifty>();
    auto tpl = Resources::Load<Template>("Test/Shifty");
    Shifty::readsB = true;
    GameObject* first = Instantiate(tpl);
    ASSERT_TRUE(HasForm(tpl)) << LogText();
    EXPECT_EQ(first->GetComponent<Shifty>()->b, 2);

    // Now "b" is not asked for: the file's reader says so, as it would have from the start.
    Shifty::readsB = false;
    log->Clear();
    GameObject* second = Instantiate(tpl);
    EXPECT_EQ(second->GetComponent<Shifty>()->a, 1);
    EXPECT_EQ(second->GetComponent<Shifty>()->b, 0);
    EXPECT_TRUE(log->Contains(LogLevel::Warning, "Test/Shifty.json: object \"Shifty\", field \"Shifty.b\": unknown field (ignored)"))
        << LogText();
    EXPECT_FALSE(HasForm(tpl));

    // And it stays with the file.
    Shifty::readsB = true;
    GameObject* third = Instantiate(tpl);
    EXPECT_EQ(third->GetComponent<Shifty>()->b, 2);
    EXPECT_FALSE(HasForm(tpl));
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(ContentTest, AFormRecordedBeforeTheCacheWasClearedIsRecordedAgain)
{
    auto tpl = Resources::Load<Template>("Test/Armory");
    Instantiate(tpl);
    GameObject* before = Instantiate(tpl);
    auto oldTable = before->GetComponent<Weapon>()->table;
    ASSERT_TRUE(HasForm(tpl));

    Resources::ClearCache();
    auto newTable = Resources::Load<TestTable>("Test/Table");
    ASSERT_NE(newTable, oldTable);
    // The template held from before reads its asset by path again, as its file says.
    GameObject* after = Instantiate(tpl);
    EXPECT_EQ(after->GetComponent<Weapon>()->table, newTable);
    EXPECT_TRUE(HasForm(tpl));
    GameObject* again = Instantiate(tpl);
    EXPECT_EQ(again->GetComponent<Weapon>()->table, newTable);
    EXPECT_EQ(Errors(), 0) << LogText();
}
