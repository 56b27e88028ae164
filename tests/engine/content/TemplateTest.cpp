// Templates: copies with their own references, nesting, placement, lifecycle order, clones.
#include "tests/engine/content/ContentTestTypes.h"

#include "engine/content/Instantiate.h"

using namespace engine;

namespace {
// Finds an object by its path below go, or gives null when the path doesn't exist. go itself must
// not be null.
GameObject* Child(GameObject* go, const char* path)
{
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// A turret's references all point inside that turret.
void ExpectOwnReferences(GameObject* turret)
{
    // A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_NE(turret, nullptr);
    auto* gun = turret->GetComponent<Gun>();
    auto* weapon = turret->GetComponent<Weapon>();
    ASSERT_TRUE(gun && weapon);
    EXPECT_EQ(gun->muzzle.Get(), Child(turret, "Barrel/Muzzle"));
    EXPECT_EQ(weapon->target.Get(), Child(turret, "Barrel"));
    EXPECT_EQ(weapon->gun.Get(), gun);
}
} // namespace

// Two instances of one cached template exist side by side, so a reference stored in the template
// or shared between copies would point into the wrong turret.
TEST_F(ContentTest, ReferencesPointToTheirOwnCopyWhenInstantiatedTwice)
{
    auto tpl = Resources::Load<Template>("Test/Turret");
    GameObject* a = Instantiate(tpl);
    GameObject* b = Instantiate(tpl);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    ExpectOwnReferences(a);
    ExpectOwnReferences(b);
    EXPECT_EQ(a->tag, "Enemy");
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Squad contains two turrets made from another template. Each turret's references have to stay
// inside that turret, although both hold children with the same names, such as Barrel.
TEST_F(ContentTest, NestedTemplatesResolveInsideEachInstance)
{
    auto tpl = Resources::Load<Template>("Test/Squad");
    GameObject* first = Instantiate(tpl);
    GameObject* second = Instantiate(tpl);
    // Runs with both squads alive, so a lookup that searched the whole world could find the other
    // squad's objects and fail here.
    for (GameObject* squad : {first, second}) {
        ASSERT_NE(squad, nullptr);
        GameObject* left = Child(squad, "Left");
        GameObject* right = Child(squad, "Right");
        ExpectOwnReferences(left);
        ExpectOwnReferences(right);
        // The outer file reaches into its nested instances by their names in the outer file.
        auto* w = squad->GetComponent<Weapon>();
        EXPECT_EQ(w->target.Get(), Child(squad, "Left/Barrel"));
        EXPECT_EQ(w->gun.Get(), right->GetComponent<Gun>());
        EXPECT_EQ(left->transform()->GetLocalPosition(), Vector3(-1, 0, 0));
    }
    EXPECT_EQ(Errors(), 0) << LogText();
}

// Compares the two ways to place an instance: with only a parent, the position in the file is
// taken as local; with a position and rotation given, these are world values even though a parent
// is set.
TEST_F(ContentTest, TemplatePlacementIsRelativeToTheParent)
{
    GameObject* parent = GameObject::Create("Container");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto tpl = Resources::Load<Template>("Test/Turret"); // placed at (0, 0.5, 0) in its file

    GameObject* local = Instantiate(tpl, parent->transform());
    EXPECT_EQ(local->transform()->GetParent(), parent->transform());
    EXPECT_EQ(local->transform()->GetLocalPosition(), Vector3(0, 0.5f, 0));
    Vector3 barrel = Child(local, "Barrel")->transform()->GetPosition(); // (0, 0, 1) below the root
    // The turret's root is at (10, 0.5, 0) in the world. The parent's turn of 90 degrees about y
    // takes the barrel's offset (0, 0, 1) to (1, 0, 0), which gives (11, 0.5, 0).
    EXPECT_NEAR(barrel.x, 11, 1e-4);
    EXPECT_NEAR(barrel.y, 0.5, 1e-4);
    EXPECT_NEAR(barrel.z, 0, 1e-4);

    GameObject* placed = Instantiate(tpl, Vector3(3, 4, 5), Quaternion::identity(), parent->transform());
    EXPECT_EQ(placed->transform()->GetParent(), parent->transform());
    Vector3 p = placed->transform()->GetPosition();
    // The parent stands at x = 10 and is turned, yet the result is exactly the position asked for,
    // so the local values were worked out from the world ones.
    EXPECT_NEAR(p.x, 3, 1e-4);
    EXPECT_NEAR(p.y, 4, 1e-4);
    EXPECT_NEAR(p.z, 5, 1e-4);
    EXPECT_LT(Quaternion::Angle(placed->transform()->GetRotation(), Quaternion::identity()), 1e-3f);
}

TEST_F(ContentTest, AwakeRunsBeforeInstantiateReturnsAndSeesReferences)
{
    GameObject* a = Instantiate(Resources::Load<Template>("Test/Turret"));
    auto* w = a->GetComponent<Weapon>();
    EXPECT_EQ(w->awakes, 1);
    EXPECT_EQ(w->enables, 1);
    // True only if references were resolved before Awake ran, which lets components use them
    // there.
    EXPECT_TRUE(w->targetAtAwake);

    // Inactive parts wait for their activation.
    GameObject* armory = Instantiate(Resources::Load<Template>("Test/Armory"));
    GameObject* rack = Child(armory, "Rack");
    EXPECT_EQ(armory->GetComponent<Weapon>()->awakes, 1);
    rack->SetActive(true);
    // Activating the object doesn't switch on a component that its file has disabled.
    EXPECT_FALSE(rack->GetComponent<Gun>()->enabled());
}

// Changes a live turret first and then clones it, so the copy has to come from the current state
// and not from the template. References into the cloned tree move to the copy; references to
// objects outside it stay as they are.
TEST_F(ContentTest, CloneOfALiveObjectCopiesItsTreeAndKeepsOutsideReferences)
{
    GameObject* outside = GameObject::Create("Outside");
    GameObject* turret = Instantiate(Resources::Load<Template>("Test/Turret"));
    auto* original = turret->GetComponent<Weapon>();
    original->damage = 77;
    original->target = outside;
    // Without a path this table can't be found again by name, so the clone has to take over the
    // pointer itself.
    original->table = std::make_shared<TestTable>(); // made at run time: no path
    turret->transform()->SetPosition({5, 6, 7});

    GameObject* copy = Instantiate(turret);
    ASSERT_NE(copy, nullptr);
    auto* w = copy->GetComponent<Weapon>();
    EXPECT_EQ(w->damage, 77);
    EXPECT_EQ(w->target.Get(), outside);
    EXPECT_EQ(w->table, original->table);
    EXPECT_EQ(w->gun.Get(), copy->GetComponent<Gun>());
    EXPECT_EQ(copy->GetComponent<Gun>()->muzzle.Get(), Child(copy, "Barrel/Muzzle"));
    EXPECT_EQ(copy->transform()->GetPosition(), Vector3(5, 6, 7));
    // The original woke once already; a count of 1 and not 2 shows that the copy started fresh and
    // ran its own Awake.
    EXPECT_EQ(w->awakes, 1);

    // Cloning a component copies its whole object with the children, puts it under the given
    // parent and returns the matching component of the copy.
    auto* gunCopy = Instantiate(turret->GetComponent<Gun>(), outside->transform());
    ASSERT_NE(gunCopy, nullptr);
    EXPECT_EQ(gunCopy->transform()->GetParent(), outside->transform());
    EXPECT_EQ(gunCopy->muzzle.Get(), Child(gunCopy->gameObject(), "Barrel/Muzzle"));
}
