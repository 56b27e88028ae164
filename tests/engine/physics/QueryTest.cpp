// Overlap boxes and raycasts: shapes, rotations, layer masks, triggers and the order of results.
#include "tests/engine/physics/PhysicsFixture.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

// Shared scene for the queries: unit box A at the origin, box B at x = 3, sphere C at y = 3,
// trigger box D at z = 3, and the boxes E1 and E2 at x = 6 and 8. The order of creation matters,
// because expected overlap results are listed in it.
class QueryTest : public PhysicsTest {
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        int enemy = LayerMask::NameToLayer("Enemy");
        int sliceable = LayerMask::NameToLayer("Sliceable");
        // A negative number means that the name is unknown. Stopping here keeps it from being used
        // as a layer below.
        ASSERT_GE(enemy, 0);
        ASSERT_GE(sliceable, 0);
        Wall("A", {0, 0, 0}, {1, 1, 1});
        Wall("B", {3, 0, 0}, {1, 1, 1}, enemy);
        auto* c = Make("C", {0, 3, 0});
        c->layer = sliceable;
        c->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* d = Wall("D", {0, 0, 3}, {1, 1, 1});
        d->GetComponent<BoxCollider>()->isTrigger = true;
        // A compound body: two child colliders under one rigid body.
        auto* e = Make("E", {6, 0, 0});
        // Kinematic, so the compound stays in place when a test steps the world.
        AddBody(e, 1.f, false)->isKinematic = true;
        AddBox(Make("E1", {6, 0, 0}, e->transform()));
        AddBox(Make("E2", {8, 0, 0}, e->transform()));
    }

    static std::string Names(const std::vector<Collider*>& found)
    {
        // Joining the names in the order found makes one string comparison check the set, its
        // order and the absence of duplicates. No colliders give an empty string.
        std::string out;
        for (Collider* c : found) out += (out.empty() ? "" : ",") + c->gameObject()->name;
        return out;
    }
};

struct BoxCase {
    const char* what;
    Vector3 center, halfExtents, euler;
    const char* mask; // layer names, "" for every layer
    QueryTriggerInteraction triggers;
    const char* expected;
};

class OverlapBoxTest : public QueryTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(OverlapBoxTest, FindsTheCollidersInTheBoxInCreationOrder)
{
    const BoxCase& c = GetParam();
    // An empty name stands for all layers here, while the case that must match no layer passes
    // "Nothing" to GetMask.
    uint32_t mask = std::string(c.mask).empty() ? Physics::AllLayers : LayerMask::GetMask(c.mask);
    // The rotation decides some cases. A bar of half length 2 at (1.5, 1.5) has its ends 1.41 away
    // in x and y when turned by 45 degrees: at +45 one end is at (0.09, 0.09), inside A; at -45
    // the ends are at (0.09, 2.91) in C and (2.91, 0.09) in B.
    auto found = Physics::OverlapBox(c.center, c.halfExtents, Quaternion::Euler(c.euler), mask, c.triggers);
    EXPECT_EQ(Names(found), c.expected) << c.what;
}

constexpr auto Global = QueryTriggerInteraction::UseGlobal;

INSTANTIATE_TEST_SUITE_P(
    Cases, OverlapBoxTest,
    ::testing::Values(
        BoxCase{"spans two boxes", {1.5f, 0, 0}, {1.05f, 0.1f, 0.1f}, {}, "", Global, "A,B"},
        BoxCase{"mask keeps the enemy", {1.5f, 0, 0}, {1.05f, 0.1f, 0.1f}, {}, "Enemy", Global, "B"},
        BoxCase{"falls short on both sides", {1.5f, 0, 0}, {0.95f, 0.1f, 0.1f}, {}, "", Global, ""},
        BoxCase{"long bar above everything", {1.5f, 1.5f, 0}, {2, 0.05f, 0.05f}, {}, "", Global, ""},
        BoxCase{"bar turned up reaches A", {1.5f, 1.5f, 0}, {2, 0.05f, 0.05f}, {0, 0, 45}, "", Global, "A"},
        BoxCase{"bar turned down reaches B and C", {1.5f, 1.5f, 0}, {2, 0.05f, 0.05f}, {0, 0, -45}, "", Global, "B,C"},
        BoxCase{"turned about y misses", {1.5f, 0, 1.5f}, {0.6f, 0.1f, 0.1f}, {0, 45, 0}, "", Global, ""},
        BoxCase{"corner of a turned box", {1.2f, 0, 0}, {0.5f, 0.5f, 0.5f}, {0, 0, 45}, "", Global, "A"},
        BoxCase{"trigger counts by default", {0, 0, 3}, {0.2f, 0.2f, 0.2f}, {}, "", Global, "D"},
        BoxCase{"trigger ignored on request", {0, 0, 3}, {0.2f, 0.2f, 0.2f}, {}, "", QueryTriggerInteraction::Ignore, ""},
        BoxCase{"one child of a compound", {8, 0, 0}, {0.2f, 0.2f, 0.2f}, {}, "", Global, "E2"},
        BoxCase{"everything", {3, 1, 1}, {10, 10, 10}, {}, "", Global, "A,B,C,D,E1,E2"},
        BoxCase{"empty mask", {3, 1, 1}, {10, 10, 10}, {}, "Nothing", Global, ""}));

TEST_F(QueryTest, TriggersFollowTheGlobalSetting)
{
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 3}, {0.2f, 0.2f, 0.2f})), "");
    // An explicit choice in the call wins over the global setting, which is still off here.
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 3}, {0.2f, 0.2f, 0.2f}, Quaternion::identity(), Physics::AllLayers,
                                        QueryTriggerInteraction::Collide)),
              "D");
    // D is the only collider on this line, so with triggers left out the ray finds nothing.
    EXPECT_FALSE(Physics::Raycast({0, 5, 3}, Vector3::down(), 10));
    Physics::queriesHitTriggers = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 3}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider->gameObject()->name, "D");
}

TEST_F(QueryTest, QueriesSeeObjectsMovedCreatedAndDestroyedThisFrame)
{
    // This step puts the scene into the simulation first, so that what follows changes a world
    // already in use.
    Step();
    // From here to the next Step no frame passes: each query has to take in the move, creation,
    // destruction or switch-off made just before it.
    World::Get().Find("A")->transform()->SetPosition({0, 20, 0});
    EXPECT_EQ(Names(Physics::OverlapBox({0, 20, 0}, {0.1f, 0.1f, 0.1f})), "A");
    EXPECT_EQ(Names(Physics::OverlapBox({0, 0, 0}, {0.1f, 0.1f, 0.1f})), "");
    Wall("F", {0, -5, 0}, {1, 1, 1});
    EXPECT_EQ(Names(Physics::OverlapBox({0, -5, 0}, {0.1f, 0.1f, 0.1f})), "F");
    Destroy(World::Get().Find("F"));
    EXPECT_EQ(Names(Physics::OverlapBox({0, -5, 0}, {0.1f, 0.1f, 0.1f})), "");
    World::Get().Find("B")->SetActive(false);
    EXPECT_EQ(Names(Physics::OverlapBox({3, 0, 0}, {0.1f, 0.1f, 0.1f})), "");
    Step();
    // Queries stop seeing F at once, but the lookup by name is checked only after a step.
    EXPECT_EQ(World::Get().Find("F"), nullptr);
}

// One ray and the surface it should meet. The direction need not have unit length, and for an
// expected miss the point and normal are not looked at.
struct RayCase {
    const char* what;
    Vector3 origin, direction;
    float maxDistance;
    const char* hitName; // "" for no hit
    Vector3 point, normal;
};

class RaycastTest : public QueryTest, public ::testing::WithParamInterface<RayCase> {
protected:
    void SetUp() override
    {
        QueryTest::SetUp();
        // A box turned 30 degrees about z, far from the others, and a floor below everything.
        auto* tilted = Wall("Tilted", {0, 0, -6}, {2, 2, 2});
        tilted->transform()->SetRotation(Quaternion::Euler(0, 0, 30));
        Wall("Floor", {0, -3, 0}, {40, 1, 40});
        // Stands at x = -3 above the floor, so a ray down that column shows whether its layer was
        // skipped.
        Wall("Hidden", {-3, 0, 0}, {1, 1, 1}, LayerMask::NameToLayer("Ignore Raycast"));
    }
};

TEST_P(RaycastTest, ReportsTheNearestSurfaceWithItsNormal)
{
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = Physics::Raycast(c.origin, c.direction, hit, c.maxDistance);
    if (std::string(c.hitName).empty()) {
        // The collider is read only when something was hit, since a miss leaves none to name.
        EXPECT_FALSE(got) << c.what << " hit " << (got ? hit.collider->gameObject()->name : "");
        return;
    }
    ASSERT_TRUE(got) << c.what;
    EXPECT_EQ(hit.collider->gameObject()->name, c.hitName) << c.what;
    EXPECT_NEAR(hit.point.x, c.point.x, 2e-3f) << c.what;
    EXPECT_NEAR(hit.point.y, c.point.y, 2e-3f) << c.what;
    EXPECT_NEAR(hit.point.z, c.point.z, 2e-3f) << c.what;
    // The distance must be in world units whatever the length of the direction: the sideways ray
    // uses (2, 0, 0) and travels from x = -1.5 to -0.5, which is 1 and not 0.5.
    EXPECT_NEAR(hit.distance, Vector3::Distance(c.origin, hit.point), 1e-3f) << c.what;
    // For unit vectors a dot product above 0.9999 allows less than one degree of error.
    EXPECT_GT(Vector3::Dot(hit.normal, c.normal), 0.9999f)
        << c.what << ": normal " << hit.normal.x << "," << hit.normal.y << "," << hit.normal.z;
}

// Up turned by 30 degrees about z is (-0.5, 0.866, 0), the normal of the tilted box's upper face.
// The box's half size is 1, so that face's centre lies at the box centre plus this vector.
const Vector3 TILTED_UP = Quaternion::Euler(0, 0, 30) * Vector3::up();

// The short ray needs 1.5 to get from y = 2 to A's top at 0.5 and is given 1.4. The ray that
// starts inside A does not report A and goes on to the floor's top at -3 + 0.5 = -2.5. The
// unlimited ray comes down at (0.45, 0.45), which is 0.64 from the axis of C and so passes the
// sphere of radius 0.5, yet is still over A.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastTest,
    ::testing::Values(RayCase{"down onto A", {0, 2, 0}, {0, -1, 0}, 10, "A", {0, 0.5f, 0}, {0, 1, 0}},
                      RayCase{"sideways onto A", {-1.5f, 0.2f, 0.1f}, {2, 0, 0}, 10, "A", {-0.5f, 0.2f, 0.1f}, {-1, 0, 0}},
                      RayCase{"onto B's side", {1.8f, 0.2f, 0}, {1, 0, 0}, 10, "B", {2.5f, 0.2f, 0}, {-1, 0, 0}},
                      RayCase{"onto the sphere", {0, 3, 5}, {0, 0, -1}, 10, "C", {0, 3, 0.5f}, {0, 0, 1}},
                      RayCase{"onto the tilted box", TILTED_UP * 3 + Vector3{0, 0, -6}, -TILTED_UP, 10, "Tilted",
                              TILTED_UP + Vector3{0, 0, -6}, TILTED_UP},
                      RayCase{"too short", {0, 2, 0}, {0, -1, 0}, 1.4f, "", {}, {}},
                      RayCase{"from inside A it passes to the floor", {0, 0, 0}, {0, -1, 0}, 10, "Floor", {0, -2.5f, 0}, {0, 1, 0}},
                      RayCase{"zero direction", {0, 2, 0}, {0, 0, 0}, 10, "", {}, {}},
                      RayCase{"unlimited", {0.45f, 50, 0.45f}, {0, -1, 0}, Physics::Infinity, "A", {0.45f, 0.5f, 0.45f}, {0, 1, 0}}));

TEST_F(RaycastTest, IgnoreRaycastLayerIsLeftOutByDefaultOnly)
{
    RaycastHit hit;
    // The three rays share one line. The default mask passes through Hidden to the floor,
    // AllLayers stops at Hidden, and the Enemy mask has nothing to hit there.
    ASSERT_TRUE(Physics::Raycast({-3, 2, 0}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider->gameObject()->name, "Floor");
    ASSERT_TRUE(Physics::Raycast({-3, 2, 0}, Vector3::down(), hit, 10, Physics::AllLayers));
    EXPECT_EQ(hit.collider->gameObject()->name, "Hidden");
    EXPECT_FALSE(Physics::Raycast({-3, 2, 0}, Vector3::down(), 10, LayerMask::GetMask("Enemy")));
}

TEST_F(RaycastTest, RaycastAllListsEveryColliderNearestFirst)
{
    auto hits = Physics::RaycastAll({0, 10, 0}, Vector3::down(), 20);
    std::vector<std::string> names;
    for (auto& h : hits) names.push_back(h.collider->gameObject()->name);
    // The tops lie at y = 3.5, 0.5 and -2.5, so from y = 10 the distances are 6.5, 9.5 and 12.5,
    // all within 20. Creation order would put A before C.
    EXPECT_EQ(names, (std::vector<std::string>{"C", "A", "Floor"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LT(hits[i - 1].distance, hits[i].distance);
}

TEST_F(RaycastTest, HitsTheRightChildOfACompound)
{
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({8, 5, 0}, Vector3::down(), hit, 10));
    EXPECT_EQ(hit.collider->gameObject()->name, "E2");
    // The collider is the child's, but the body is the one on the parent E.
    EXPECT_EQ(hit.rigidbody(), World::Get().Find("E")->GetComponent<Rigidbody>());
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
}

} // namespace
