// Trigger volumes: one enter and one exit per passage, on the components of both objects, only when a
// rigid body takes part; callbacks may destroy or switch off anything.
#include "tests/engine/physics/PhysicsFixture.h"

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The engine creates the log components, so they reach the running test's list through this
// pointer. It is null outside a test, and they check for that.
std::vector<std::string>* g_events = nullptr;

// Records "<object>: enter <other>" and "<object>: exit <other>".
class TriggerLog : public Component {
    ENGINE_COMPONENT(TriggerLog)
public:
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override
    {
        // The event is recorded before onEnter runs, because that callback may destroy or switch
        // off the objects named here.
        if (g_events) g_events->push_back(gameObject()->name + ": enter " + other.gameObject()->name);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override
    {
        if (g_events) g_events->push_back(gameObject()->name + ": exit " + other.gameObject()->name);
    }
};

class TriggerTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        g_events = &events;
        volume = Wall("Volume", {0, 0, 0}, {2, 2, 2});
        volume->GetComponent<BoxCollider>()->isTrigger = true;
        volumeLog = volume->AddComponent<TriggerLog>();
    }
    void TearDown() override
    {
        // The app goes down first, so a callback during its shutdown still finds the list. The
        // pointer is cleared after that, before the list itself dies with the fixture.
        PhysicsTest::TearDown();
        g_events = nullptr;
    }
    // Both the ball and the volume carry a log, so a passage shows up once from each side. Without
    // a body the ball is a static collider.
    GameObject* Ball(const char* name, Vector3 at, bool body, bool gravity = true)
    {
        auto* go = Make(name, at);
        go->AddComponent<SphereCollider>()->radius = 0.25f;
        go->AddComponent<TriggerLog>();
        if (body) AddBody(go, 1.f, gravity);
        return go;
    }
    int Count(const std::string& line) const { return int(std::count(events.begin(), events.end(), line)); }

    std::vector<std::string> events;
    GameObject* volume = nullptr;
    TriggerLog* volumeLog = nullptr;
};

TEST_F(TriggerTest, FallingBodyEntersOnceAndExitsOnce)
{
    Ball("Ball", {0, 3, 0}, true);
    // Two seconds of falling take the ball from y = 3 right through the volume, which spans -1 to
    // 1. The expected list also fixes the order: the trigger's object hears first, then the other.
    Step(100);
    EXPECT_EQ(events, (std::vector<std::string>{"Volume: enter Ball", "Ball: enter Volume", "Volume: exit Ball",
                                                "Ball: exit Volume"}));
}

TEST_F(TriggerTest, StayingInsideDoesNotEnterAgainButEachNewEntryDoes)
{
    auto* ball = Ball("Ball", {0, 0, 0}, true, false);
    Step(20);
    EXPECT_EQ(Count("Volume: enter Ball"), 1);
    // The ball starts inside, which counts as the first entry. Each pass takes it out and back in,
    // so two passes make 3 enters and 2 exits.
    for (int pass = 0; pass < 2; ++pass) {
        ball->transform()->SetPosition({0, 5, 0});
        Step(3);
        ball->transform()->SetPosition({0, 0.5f, 0});
        Step(3);
    }
    EXPECT_EQ(Count("Volume: enter Ball"), 3);
    EXPECT_EQ(Count("Ball: enter Volume"), 3);
    EXPECT_EQ(Count("Volume: exit Ball"), 2);
}

TEST_F(TriggerTest, NeedsARigidBodyOnOneSide)
{
    Ball("Static", {0, 0.5f, 0}, false);           // a static collider in a static trigger: nothing
    auto* k = Ball("Kinematic", {5, 0, 0}, true);  // a kinematic body counts
    k->GetComponent<Rigidbody>()->isKinematic = true;
    Step(3);
    EXPECT_TRUE(events.empty());
    // The body is moved through its transform and without speed, and must still be noticed as
    // entering.
    k->transform()->SetPosition({0.5f, 0, 0});
    Step(3);
    EXPECT_EQ(events, (std::vector<std::string>{"Volume: enter Kinematic", "Kinematic: enter Volume"}));
}

TEST_F(TriggerTest, SleepingBodyInsideStaysInside)
{
    // The floor's top is at y = -1, so the ball of radius 0.25 comes to rest at -0.75, still
    // within the volume.
    Wall("Floor", {0, -1.5f, 0}, {10, 1, 10});
    auto* ball = Ball("Ball", {0, 0, 0}, true);
    Step(300); // comes to rest on the floor, inside the volume, and falls asleep
    EXPECT_TRUE(ball->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_EQ(Count("Volume: enter Ball"), 1);
    EXPECT_EQ(Count("Volume: exit Ball"), 0);
}

TEST_F(TriggerTest, TriggerOnAMovingBodyReachesItsChildrenAndBody)
{
    // A trigger child of a dynamic body: its own object and the body's object hear about it.
    auto* carrier = Make("Carrier", {0, 6, 0});
    carrier->AddComponent<TriggerLog>();
    AddBody(carrier);
    AddBox(carrier, {0.2f, 0.2f, 0.2f});
    // The sensor has no body of its own and moves with the carrier's. That is why the carrier's
    // object is told about the contact as well.
    auto* sensor = Make("Sensor", {0, 6, 0}, carrier->transform());
    sensor->AddComponent<SphereCollider>()->isTrigger = true;
    sensor->AddComponent<TriggerLog>();
    auto* post = Wall("Post", {0, 0, 0}, {0.2f, 0.2f, 0.2f});
    post->AddComponent<TriggerLog>();
    // Post stands inside the shared volume, which is switched off so that it takes no part in this
    // test.
    volume->SetActive(false);
    Step(100);
    EXPECT_EQ(Count("Sensor: enter Post"), 1);
    EXPECT_EQ(Count("Carrier: enter Post"), 1);
    EXPECT_EQ(Count("Post: enter Sensor"), 1);
}

TEST_F(TriggerTest, DestroyingInsideACallbackIsSafe)
{
    // A trash volume: destroys whatever enters, several in the same step.
    volumeLog->onEnter = [](Collider& other) { Destroy(other.gameObject()); };
    // The balls start at the same height with x from -0.45 to 0.45, so they reach the top of the
    // volume together and several are destroyed during one round of callbacks.
    for (int i = 0; i < 4; ++i) Ball(("Ball" + std::to_string(i)).c_str(), {float(i) * 0.3f - 0.45f, 1.6f, 0}, true);
    Step(30);
    EXPECT_EQ(Count("Volume: enter Ball0") + Count("Volume: enter Ball1") + Count("Volume: enter Ball2") +
                  Count("Volume: enter Ball3"),
              4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(World::Get().Find("Ball" + std::to_string(i)), nullptr);
    // Destroyed ones hear nothing more, not even an exit.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](auto& e) { return e.find("exit") != std::string::npos; }), 0);
    Step(10);
}

TEST_F(TriggerTest, SwitchingOffOrDestroyingTheTriggerItselfInsideACallbackIsSafe)
{
    int calls = 0;
    volumeLog->onEnter = [&](Collider&) {
        ++calls;
        // The first ball's callback switches the volume off while the second ball is arriving at
        // the same height. The second enter must then not be delivered, so the count stays at 1.
        if (calls == 1) volume->SetActive(false);
    };
    Ball("B1", {-0.3f, 1.6f, 0}, true);
    Ball("B2", {0.3f, 1.6f, 0}, true);
    Step(30);
    // Checked before the volume is switched on again: after 0.6 seconds the balls have fallen to
    // about y = -0.2, still inside it, and could enter anew.
    EXPECT_EQ(calls, 1);
    volume->SetActive(true);
    Step(1);
    // DestroyImmediate is used here on the very object whose callback is running, a harder case
    // than the Destroy of the other object above.
    volumeLog->onEnter = [&](Collider&) { World::Get().DestroyImmediate(volume); };
    Ball("B3", {0, 0, 0}, true);
    Step(5);
    EXPECT_EQ(World::Get().Find("Volume"), nullptr);
    Step(5);
}

} // namespace
