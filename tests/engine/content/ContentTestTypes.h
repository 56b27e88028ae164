/*
 * Gives the content tests a small set of reflected types to load and a fixture that isolates one
 * test from the next. Each type lists its fields in Reflect, which serves both reading from JSON
 * and writing back, so a field left out there is neither loaded nor copied.
 * RegisterContentTestTypes has to run before files that name these types are loaded; the fixture
 * does so in SetUp. World, Resources and the type registry are reached through static calls, which
 * is why the fixture resets the world and the resource root around each test.
 */
#pragma once
// Component and data-asset types the content tests load, and a fixture on the test resources.
#include "engine/content/DataAsset.h"
#include "engine/content/Fields.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <array>

// The numbers in the name table below must match the order here, as files may give a mode by name
// or by number.
enum class Mode { Ad, Coin, Level };
ENGINE_ENUM_NAMES(Mode, {{"Ad", 0}, {"Coin", 1}, {"Level", 2}})

struct Drop {
    std::string item;
    int count = 0;
    void Reflect(engine::Fields& f)
    {
        f("item", item);
        f("count", count);
    }
    // Lets the tests compare whole lists of drops with EXPECT_EQ.
    bool operator==(const Drop&) const = default;
};

class TestTable : public engine::DataAsset {
    ENGINE_DATA_ASSET(TestTable)
    float scale = 1;
    std::vector<Drop> drops;
    // Not listed in Reflect, so it counts OnLoaded calls and can't be set by a file. The tests use
    // it to see that a cached asset isn't loaded again.
    int loadedCalls = 0;
    void Reflect(engine::Fields& f) override
    {
        f("scale", scale);
        f("drops", drops);
    }
    void OnLoaded() override { ++loadedCalls; }
};

class OtherTable : public engine::DataAsset {
    ENGINE_DATA_ASSET(OtherTable)
    std::string note;
    void Reflect(engine::Fields& f) override { f("note", note); }
};

class Gun : public engine::Component {
    ENGINE_COMPONENT(Gun)
    int damage = 1;
    float rate = 1;
    // Tests as false when unset or when its object has been destroyed.
    engine::Ref<engine::GameObject> muzzle;
    void Reflect(engine::Fields& f) override
    {
        f("damage", damage);
        f("rate", rate);
        f("muzzle", muzzle);
    }
};

// Every field kind, and what it saw when it woke.
class Weapon : public engine::Component {
    ENGINE_COMPONENT(Weapon)
    bool flag = false;
    int damage = 0;
    float speed = 0;
    std::string label;
    Mode mode = Mode::Ad;
    engine::Vector2 v2;
    engine::Vector3 v3;
    engine::Vector4 v4;
    engine::Color color;
    engine::Quaternion rot;
    std::vector<int> ints;
    std::array<float, 3> arr{};
    std::vector<Drop> drops;
    Drop main;
    engine::Ref<engine::GameObject> target;
    engine::Ref<Gun> gun;
    std::shared_ptr<TestTable> table;
    std::shared_ptr<engine::Template> spawn;

    // This and the two counters are left out of Reflect on purpose for the tests: a clone starts
    // them at zero instead of taking over the original's values.
    bool targetAtAwake = false;
    int awakes = 0, enables = 0;

    void Reflect(engine::Fields& f) override
    {
        f("flag", flag);
        f("damage", damage);
        f("speed", speed);
        f("label", label);
        f("mode", mode);
        f("v2", v2);
        f("v3", v3);
        f("v4", v4);
        f("color", color);
        f("rot", rot);
        f("ints", ints);
        f("arr", arr);
        f("drops", drops);
        f("main", main);
        f("target", target);
        f("gun", gun);
        f("table", table);
        f("spawn", spawn);
    }
    void Awake() override
    {
        ++awakes;
        // Records whether the reference was already resolved when Awake ran; looking at target
        // later couldn't show that order.
        targetAtAwake = bool(target);
    }
    void OnEnable() override { ++enables; }
};

inline void RegisterContentTestTypes()
{
    engine::TypeRegistry::RegisterComponent<Gun>();
    engine::TypeRegistry::RegisterComponent<Weapon>();
    engine::TypeRegistry::RegisterDataAsset<TestTable>();
    engine::TypeRegistry::RegisterDataAsset<OtherTable>();
}

inline std::string ContentTestRoot() { return std::string(DARTSLICE_SOURCE_DIR) + "/tests/engine/content/assets"; }

// A clean engine on the test resources, with the log captured.
class ContentTest : public ::testing::Test {
protected:
    // The world is reset before anything else, and the capture starts last, so a test's log holds
    // only what comes after the setup.
    void SetUp() override
    {
        engine::World::Reset();
        RegisterContentTestTypes();
        engine::Resources::SetRoot(ContentTestRoot());
        log = std::make_unique<engine::LogCapture>();
    }
    // Ends the capture first, then puts back the default resource root so that later tests in the
    // same process don't read the test assets.
    void TearDown() override
    {
        log.reset();
        engine::World::Reset();
        engine::Resources::SetRoot(engine::Resources::DefaultRoot());
    }
    void Frame(int n = 1)
    {
        // Advances in fixed steps of 1/60 s, so Frame(10) is about 0.17 s of game time.
        for (int i = 0; i < n; ++i) engine::World::Get().Frame(1.f / 60.f);
    }
    int Errors() const
    {
        int n = 0;
        // The comparison adds 1 for an error entry and 0 for other levels.
        for (auto& e : log->Entries()) n += e.level == engine::LogLevel::Error;
        return n;
    }
    std::string LogText() const
    {
        std::string s;
        for (auto& e : log->Entries()) s += e.text + "\n";
        return s;
    }
    std::unique_ptr<engine::LogCapture> log;
};
