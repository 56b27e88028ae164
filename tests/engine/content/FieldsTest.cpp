// Every field kind read from a file, written back and read again, and the alternative forms.
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/Instantiate.h"
#include "engine/content/internal/JsonReader.h"
#include "engine/content/internal/JsonWriter.h"
#include "engine/content/internal/TreeBuilder.h"
#include "engine/content/internal/TreeWriter.h"

using namespace engine;
using json = nlohmann::ordered_json;

namespace {

// Compares plain values exactly, but the rotation by angle, since it goes through Euler angles in
// the file and may come back slightly different. The references target and gun are left out: they
// point into each object's own tree and must differ, so the caller checks them.
void ExpectSameFields(const Weapon& a, const Weapon& b)
{
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.damage, b.damage);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.mode, b.mode);
    EXPECT_EQ(a.v2, b.v2);
    EXPECT_EQ(a.v3, b.v3);
    EXPECT_EQ(a.v4, b.v4);
    EXPECT_EQ(a.color, b.color);
    EXPECT_LT(Quaternion::Angle(a.rot, b.rot), 1e-3f);
    EXPECT_EQ(a.ints, b.ints);
    EXPECT_EQ(a.arr, b.arr);
    EXPECT_EQ(a.drops, b.drops);
    EXPECT_EQ(a.main, b.main);
    EXPECT_EQ(a.table, b.table);
    EXPECT_EQ(a.spawn, b.spawn);
}

} // namespace

// Reads one template that sets the reflected fields of Weapon, with values that differ from the
// class defaults so that a skipped field shows up.
TEST_F(ContentTest, EveryFieldKindLoadsFromATemplate)
{
    GameObject* armory = Instantiate(Resources::Load<Template>("Test/Armory"));
    ASSERT_NE(armory, nullptr);
    auto* w = armory->GetComponent<Weapon>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->flag);
    EXPECT_EQ(w->damage, -42);
    EXPECT_FLOAT_EQ(w->speed, 0.1f);
    EXPECT_EQ(w->label, "铁 blade");
    EXPECT_EQ(w->mode, Mode::Level);
    EXPECT_EQ(w->v2, Vector2(1.5f, -2));
    EXPECT_EQ(w->v3, Vector3(1, 2, 3));
    EXPECT_EQ(w->v4, Vector4(1, 2, 3, 4));
    EXPECT_FLOAT_EQ(w->color.r, 1.f);
    // Colour channels are stored as 0 to 1, so a byte of 128 becomes about 0.502.
    EXPECT_FLOAT_EQ(w->color.g, 128 / 255.f);
    EXPECT_FLOAT_EQ(w->color.b, 0.f);
    EXPECT_FLOAT_EQ(w->color.a, 64 / 255.f);
    EXPECT_LT(Quaternion::Angle(w->rot, Quaternion::Euler(0, 90, 0)), 1e-3f);
    EXPECT_EQ(w->ints, (std::vector<int>{3, 1, 2}));
    EXPECT_EQ(w->arr, (std::array<float, 3>{0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(w->drops, (std::vector<Drop>{{"coin", 5}, {"gem", 1}}));
    EXPECT_EQ(w->main, (Drop{"key", 2}));
    GameObject* rack = armory->transform()->Find("Rack")->gameObject();
    // References are compared with the objects of this very instance, which shows that they were
    // resolved against the built tree.
    EXPECT_EQ(w->target.Get(), rack);
    EXPECT_EQ(w->gun.Get(), rack->GetComponent<Gun>());
    // Equality of pointers: the field and a direct load share the one cached asset.
    EXPECT_EQ(w->table, Resources::Load<TestTable>("Test/Table"));
    EXPECT_EQ(w->spawn, Resources::Load<Template>("Test/Turret"));

    EXPECT_EQ(armory->layer, 4);
    EXPECT_FALSE(rack->activeSelf());
    // Being inactive and being disabled are separate states, one on the object and one on the
    // component, so both are checked.
    EXPECT_FALSE(rack->GetComponent<Gun>()->enabled());
    EXPECT_EQ(rack->GetComponent<Gun>()->damage, 11);
    EXPECT_EQ(armory->transform()->GetLocalScale(), Vector3(2, 2, 2));
    EXPECT_LT(Quaternion::Angle(armory->transform()->GetLocalRotation(), Quaternion::Euler(10, 20, 30)), 1e-3f);
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Goes from live object to JSON, to a second object, and back to JSON. Comparing the objects finds
// fields lost in reading or writing, and comparing the two JSON texts finds anything the field
// list here doesn't name.
TEST_F(ContentTest, WrittenObjectsReadBackTheSame)
{
    GameObject* armory = Instantiate(Resources::Load<Template>("Test/Armory"));
    ASSERT_NE(armory, nullptr);
    json written = content::TreeWriter::WriteObject(armory);

    // The file format itself: enums by name, rotations as Euler angles, resources by path.
    const json& entry = written["components"][0];
    EXPECT_EQ(entry["mode"], "Level");
    EXPECT_EQ(entry["table"], (json{{"asset", "Test/Table"}}));
    // A reference is written as a path that starts with the name of the written root; one to a
    // component adds the component's type.
    EXPECT_EQ(entry["target"], (json{{"ref", "Armory/Rack"}}));
    EXPECT_EQ(entry["gun"], (json{{"ref", "Armory/Rack"}, {"component", "Gun"}}));
    ASSERT_TRUE(entry["rot"].is_array());
    // Three numbers mean Euler angles; a quaternion would have four.
    EXPECT_EQ(entry["rot"].size(), 3u);

    content::TreeBuilder builder;
    // The tree is built between BeginConstruction and EndConstruction; the two calls must stay
    // paired around BuildTree.
    World::Get().BeginConstruction();
    GameObject* again = builder.BuildTree(written, "written", nullptr);
    World::Get().EndConstruction();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(builder.Errors(), 0) << LogText();

    auto* a = armory->GetComponent<Weapon>();
    auto* b = again->GetComponent<Weapon>();
    ASSERT_NE(b, nullptr);
    ExpectSameFields(*a, *b);
    GameObject* rack = again->transform()->Find("Rack")->gameObject();
    // The path Armory/Rack must now lead to the new tree's rack, not to the first one, though both
    // trees are alive in the world and have the same names.
    EXPECT_EQ(b->target.Get(), rack);
    EXPECT_EQ(b->gun.Get(), rack->GetComponent<Gun>());
    EXPECT_EQ(again->layer, armory->layer);
    EXPECT_FALSE(rack->activeSelf());
    EXPECT_FALSE(rack->GetComponent<Gun>()->enabled());
    // ordered_json keeps members in the order they were written and compares them in that order,
    // so this also requires a stable member order.
    EXPECT_EQ(content::TreeWriter::WriteObject(again), written);
}

// Alternative spellings designers may use, each read into a fresh Weapon.
TEST_F(ContentTest, AlternativeFormsOfFieldsRead)
{
    struct Case {
        const char* json;
        // Gives true when the field has the expected value; the JSON text is printed on failure to
        // tell the cases apart.
        std::function<bool(const Weapon&)> check;
    };
    // The forms include a mode by number, a whole number written as 3.0 for an int, a colour
    // without alpha (which becomes 1), a vector with only some of its parts, and a list shorter
    // than its array. Parts not given keep their defaults: {"y": 5} gives (0, 5, 0), and [9] gives
    // 9, 0, 0.
    const Case cases[] = {
        {R"({"mode": 1})", [](const Weapon& w) { return w.mode == Mode::Coin; }},
        {R"({"mode": "Ad"})", [](const Weapon& w) { return w.mode == Mode::Ad; }},
        {R"({"damage": 3.0})", [](const Weapon& w) { return w.damage == 3; }},
        {R"({"speed": 2})", [](const Weapon& w) { return w.speed == 2.f; }},
        {R"({"color": [0, 0.5, 1]})", [](const Weapon& w) { return w.color == Color(0, 0.5f, 1, 1); }},
        {R"({"color": "#00FF00"})", [](const Weapon& w) { return w.color == Color(0, 1, 0, 1); }},
        {R"({"v3": {"y": 5}})", [](const Weapon& w) { return w.v3 == Vector3(0, 5, 0); }},
        {R"({"arr": [9]})", [](const Weapon& w) { return w.arr == std::array<float, 3>{9, 0, 0}; }},
        {R"({"table": null, "target": null})", [](const Weapon& w) { return !w.table && !w.target; }},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that a value set by one case can't make another pass.
        GameObject* go = GameObject::Create("Probe");
        auto* w = go->AddComponent<Weapon>();
        // Hides the fixture's log inside the loop: errors of the direct reader are counted here,
        // not in the captured engine log.
        content::ContentLog log;
        const json node = json::parse(c.json);
        content::JsonReader reader(node, log, nullptr);
        // The reader hands its Fields to the lambda, and Reflect then pulls each field by name.
        // Calling Reflect this way reads a component without a template around it.
        reader.ReadObject([&](Fields& f) { w->Reflect(f); });
        EXPECT_TRUE(c.check(*w)) << c.json;
        EXPECT_EQ(log.errors, 0) << c.json;
    }
}
