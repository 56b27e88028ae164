// Layer names, the collision matrix and gravity from Settings/Physics.json; registered types.
#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/content/TypeRegistry.h"

#include <cstdio>
#include <fstream>

using namespace engine;

namespace {

TEST_F(PhysicsTest, SettingsFileNamesTheGameLayers)
{
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Line"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Slice"), 9);
    EXPECT_GE(LayerMask::NameToLayer("Player"), 0);
    // Layer numbers are bit positions: 8 and 9 give 256 + 512 = 768.
    EXPECT_EQ(LayerMask::GetMask({"Line", "Slice"}), (1u << 8) | (1u << 9));
    int line = LayerMask::NameToLayer("Line");
    // "Line" collides with none of the 32 layers, itself included.
    for (int other = 0; other < 32; ++other) EXPECT_FALSE(LayerMask::LayersCollide(line, other)) << other;
    EXPECT_TRUE(LayerMask::LayersCollide(LayerMask::NameToLayer("Slice"), 0));
    EXPECT_FALSE(LayerMask::LayersCollide(LayerMask::NameToLayer("Slice"), LayerMask::NameToLayer("Player")));
    EXPECT_TRUE(LayerMask::LayersCollide(LayerMask::NameToLayer("Enemy"), LayerMask::NameToLayer("Player")));
    EXPECT_FLOAT_EQ(Physics::gravity.y, -9.81f);
    EXPECT_TRUE(Physics::queriesHitTriggers);
}

TEST_F(PhysicsTest, BrokenSettingsAreLoggedAndLeaveTheRestUsable)
{
    std::string file = app->dataDir() + "/Physics.json";
    {
        std::ofstream out(file);
        // This is valid JSON with wrong contents: gravity has two numbers instead of three, a
        // layer is named by a number, and the matrix mentions two unknown layers. Loading
        // therefore succeeds and gives one warning for each.
        out << "{\"gravity\": [0, -2], \"layers\": [\"Default\", 7], \"collisionMatrix\": {\"Nope\": [], \"Default\": [\"Ghost\"]},"
               " \"queriesHitTriggers\": false}";
    }
    EXPECT_TRUE(Physics::LoadSettings(file));
    EXPECT_TRUE(app->log().Contains(LogLevel::Warning, "\"gravity\" must be three numbers"));
    EXPECT_TRUE(app->log().Contains(LogLevel::Warning, "layer 1 must be named by a string"));
    EXPECT_TRUE(app->log().Contains(LogLevel::Warning, "unknown layer \"Nope\""));
    EXPECT_TRUE(app->log().Contains(LogLevel::Warning, "unknown layer \"Ghost\" listed for \"Default\""));
    // A rejected entry leaves the earlier value in place, while the valid trigger setting in the
    // same file still takes effect.
    EXPECT_FLOAT_EQ(Physics::gravity.y, -9.81f);
    EXPECT_FALSE(Physics::queriesHitTriggers);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);

    {
        std::ofstream out(file);
        // The text breaks off inside the array, so it cannot be parsed and the whole load fails.
        out << "{\"gravity\": [0, -2, 0";
    }
    EXPECT_FALSE(Physics::LoadSettings(file));
    EXPECT_TRUE(app->log().Contains(LogLevel::Error, "not a JSON object"));
    // A file that is not there also fails, but as a warning, where broken text is an error.
    EXPECT_FALSE(Physics::LoadSettings(file + ".missing"));
    EXPECT_TRUE(app->log().Contains(LogLevel::Warning, "cannot be read"));
    // Still simulating.
    auto* ball = Make("Ball", {0, 1, 0});
    ball->AddComponent<SphereCollider>();
    AddBody(ball);
    Step();
    // One step of falling is enough to show that gravity and the simulation still work after the
    // failed loads.
    EXPECT_LT(ball->transform()->GetPosition().y, 1.f);
}

TEST_F(PhysicsTest, GravityChangesAtTheNextStep)
{
    auto* ball = Make("Ball", {0, 1, 0});
    ball->AddComponent<SphereCollider>();
    auto* rb = AddBody(ball);
    Physics::gravity = {1, 0, 0};
    Step();
    // One step of acceleration 1 adds 1 * 0.02 to the speed. The y speed must be exactly zero,
    // which shows that nothing of the former downward gravity was applied.
    EXPECT_NEAR(rb->GetVelocity().x, DT, 1e-6f);
    EXPECT_EQ(rb->GetVelocity().y, 0.f);
}

TEST_F(PhysicsTest, ComponentsAreRegisteredByName)
{
    for (const char* name : {"Rigidbody", "BoxCollider", "SphereCollider", "CapsuleCollider", "MeshCollider",
                             "HingeJoint", "ConeTwistJoint"})
        EXPECT_NE(TypeRegistry::FindComponent(name), nullptr) << name;
}

} // namespace
