/*
 * Pins down when components get their callbacks and when objects really disappear, by logging
 * callbacks as text and comparing the log after stepping frames. Probe writes "tag.Callback"
 * through Note into whatever vector g_calls points at, and its onUpdate hook lets a test act from
 * inside a running frame. Later tests cover scene switches, lookups, children made during
 * destruction, and the order of the roots that remain after removals. A test that sets g_calls
 * must clear it before its vector dies, because tearing down the app still destroys components.
 */
#include "tests/support/TestApp.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Null means nobody is listening, and Note then drops the text.
std::vector<std::string>* g_calls = nullptr;

void Note(std::string s)
{
    if (g_calls) g_calls->push_back(std::move(s));
}

class Probe : public Component {
    ENGINE_COMPONENT(Probe)
public:
    std::string tag;
    std::function<void()> onUpdate;
    void Awake() override { Note(tag + ".Awake"); }
    void OnEnable() override { Note(tag + ".OnEnable"); }
    void Start() override { Note(tag + ".Start"); }
    void Update() override
    {
        // Logged before the hook runs, so an update that throws still leaves its entry.
        Note(tag + ".Update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { Note(tag + ".LateUpdate"); }
    void OnDisable() override { Note(tag + ".OnDisable"); }
    void OnDestroy() override { Note(tag + ".OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    // calls is declared after app and so is destroyed first. Without this reset, callbacks fired
    // while app is torn down would write into a dead vector.
    void TearDown() override { g_calls = nullptr; }
    Probe* Make(const std::string& tag, GameObject* go)
    {
        // The tag is known before Awake only when the object is built inside a construction.
        app.world().BeginConstruction();
        auto* p = go->AddComponent<Probe>();
        p->tag = tag;
        // Awake and OnEnable run here when the object is active, which is why their log entries
        // already carry the tag.
        app.world().EndConstruction();
        return p;
    }
    TestApp app;
    std::vector<std::string> calls;
};

TEST_F(Lifecycle, RunsAwakeEnableStartUpdateInOrder)
{
    auto* a = GameObject::Create("a");
    Make("a", a);
    auto* b = GameObject::Create("b");
    Make("b", b);
    // No frame has been stepped yet: Awake and OnEnable belong to creation, while Start waits for
    // the next frame.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    calls.clear();
    app.Step();
    // Each phase finishes for both objects before the next begins, so b.Start comes ahead of
    // a.Update.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation)
{
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    // The child's own flag stays on; it is inactive only through its parent, and that alone holds
    // back Awake.
    auto* child = GameObject::Create("child", parent->transform());
    Make("c", child);
    app.Step(2);
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    calls.clear();
    parent->SetActive(false);
    parent->SetActive(true);
    // Awake happens once in a component's life, so switching off and on again repeats only the
    // disable and enable pair.
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"}));
    calls.clear();
    app.Step();
    // Start was still owed from the first activation and survives the disable and enable in
    // between.
    EXPECT_EQ(calls.front(), "c.Start");
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsNextFrame)
{
    auto* a = GameObject::Create("a");
    auto* p = Make("a", a);
    bool spawned = false;
    p->onUpdate = [&] {
        // Without this guard the second frame would spawn another object and add entries to the
        // expected list.
        if (spawned) return;
        spawned = true;
        Make("n", GameObject::Create("new"));
    };
    app.Step();
    // The new object wakes in the middle of a's Update, yet gets neither Update nor LateUpdate in
    // that frame; both follow its Start in the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "n.Awake", "n.OnEnable",
                                               "a.LateUpdate"}));
    calls.clear();
    app.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"n.Start", "a.Update", "n.Update", "a.LateUpdate", "n.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyDuringUpdateTakesEffectAtEndOfFrame)
{
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* child = GameObject::Create("child", b->transform());
    auto* pa = Make("a", a);
    Make("b", b);
    Make("child", child);
    Ref<GameObject> rb = b;
    Ref<GameObject> rc = child;
    app.Step();
    calls.clear();
    bool stillThereDuringFrame = false;
    // The hook is set after the first frame, so the destruction happens in a frame where all three
    // components have already started.
    pa->onUpdate = [&] {
        if (!rb) return;
        Destroy(rb.Get());
        // Both handles must still read as alive right after Destroy, including the child that goes
        // only because its parent does.
        stillThereDuringFrame = bool(rb) && bool(rc);
    };
    app.Step();
    EXPECT_TRUE(stillThereDuringFrame);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rc);
    // b was destroyed by a's Update before its own: it gets no Update or LateUpdate; children go first.
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Update", "a.LateUpdate", "child.OnDisable", "child.OnDestroy",
                                               "b.OnDisable", "b.OnDestroy"}));
}

TEST_F(Lifecycle, DelayedDestroyWaitsScaledTime)
{
    auto* a = GameObject::Create("a");
    Ref<GameObject> r = a;
    Destroy(a, 0.5f);
    // 0.45 s is short of the 0.5 s delay; the further 0.06 s brings the total to 0.51 s and past
    // it.
    app.StepSeconds(0.45);
    EXPECT_TRUE(r);
    app.StepSeconds(0.06);
    EXPECT_FALSE(r);
}

TEST_F(Lifecycle, DeadHandleIsCheckedAndSkipsTheCall)
{
    auto* a = GameObject::Create("a");
    auto* p = Make("a", a);
    // A Ref can be asked whether its object still lives, which a plain pointer cannot.
    Ref<Probe> dead = Make("x", GameObject::Create("x"));
    Destroy(dead->gameObject());
    app.Step();
    ASSERT_FALSE(dead);
    int after = 0;
    p->onUpdate = [&] {
        // Going through the dead handle leaves the hook at this point, so the increment below is
        // not reached and an error is logged instead.
        dead->tag = "boom";
        ++after;
    };
    app.Step();
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "destroyed object"));
    app.Step(); // the frame loop goes on
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndFrameContinues)
{
    auto* p = Make("a", GameObject::Create("a"));
    Make("b", GameObject::Create("b"));
    p->onUpdate = [] { throw std::runtime_error("bad state"); };
    app.Step();
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "Exception in Probe.Update: bad state"));
    // b updates after a, so finding its entry shows that the exception ended only a's Update and
    // not the pass.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "b.Update"), calls.end());
}

TEST_F(Lifecycle, SurvivorsStayAcrossSceneSwitch)
{
    auto* keep = GameObject::Create("keep");
    auto* drop = GameObject::Create("drop");
    DontDestroyOnLoad(keep);
    Ref<GameObject> rk = keep, rd = drop;
    bool populated = false;
    // The request only queues the switch. The callback fills the new scene during the next step,
    // so the captured locals must live until then.
    app.world().RequestSceneSwitch("Next", 1, [&] {
        populated = true;
        GameObject::Create("fresh");
    });
    app.Step();
    EXPECT_TRUE(populated);
    EXPECT_TRUE(rk);
    EXPECT_FALSE(rd);
    EXPECT_EQ(app.world().ActiveScene()->name, "Next");
    EXPECT_NE(app.world().Find("fresh"), nullptr);
    // Compares pointers: the kept object is the same one, not a copy made for the new scene.
    EXPECT_EQ(app.world().Find("keep"), keep);
}

TEST_F(Lifecycle, FindsByNameTagAndType)
{
    auto* a = GameObject::Create("Enemy1");
    a->tag = "Enemy";
    auto* b = GameObject::Create("Enemy2");
    b->tag = "Enemy";
    auto* hidden = GameObject::Create("Hidden");
    hidden->tag = "Enemy";
    hidden->SetActive(false);
    Make("p", b);
    EXPECT_EQ(app.world().Find("Enemy2"), b);
    // Lookups pass over inactive objects. That is also why the tag search below counts 2 although
    // three objects carry the tag.
    EXPECT_EQ(app.world().Find("Hidden"), nullptr);
    EXPECT_EQ(app.world().FindWithTag("Enemy"), a);
    EXPECT_EQ(app.world().FindGameObjectsWithTag("Enemy").size(), 2u);
    EXPECT_EQ(app.world().FindObjectOfType<Probe>()->gameObject(), b);
}

} // namespace

namespace {

// Creates an object under its own transform while that transform is being destroyed, which is the
// awkward moment the next test needs.
class Spawner : public Component {
    ENGINE_COMPONENT(Spawner)
public:
    void OnDestroy() override { GameObject::Create("late child", transform()); }
};

TEST(LifecycleTeardown, ChildrenMadeDuringOnDestroyGoWithTheirParent)
{
    TestApp app;
    // Taken as a baseline after the app is up, so objects the app itself keeps do not affect the
    // comparison.
    size_t before = ObjectTable::Get().LiveCount();
    auto* parent = GameObject::Create("parent");
    parent->AddComponent<Spawner>();
    Destroy(parent);
    app.Step();
    EXPECT_EQ(ObjectTable::Get().LiveCount(), before); // nothing left behind under a freed parent
    EXPECT_EQ(app.world().Find("parent"), nullptr);
}

// Roots destroyed in one frame, in any order, leave the others in creation order, both in the
// scene's root list and in Update order.
struct RemovalCase {
    const char* what;
    std::vector<int> destroyed; // in the order Destroy is called
    std::vector<std::string> left;
};

class RootRemoval : public ::testing::TestWithParam<RemovalCase> {};

TEST_P(RootRemoval, TheRestKeepTheirOrder)
{
    TestApp app;
    std::vector<std::string> calls;
    g_calls = &calls;
    std::vector<GameObject*> roots;
    for (int i = 0; i < 6; ++i) {
        roots.push_back(GameObject::Create(std::to_string(i)));
        roots.back()->AddComponent<Probe>()->tag = std::to_string(i);
    }
    // This probe keeps an empty tag, so its entries begin with a dot and are filtered out when the
    // update order is collected below.
    roots[0]->AddComponent<Probe>(); // a second component on the first object
    app.Step();
    auto names = [&] {
        std::vector<std::string> out;
        for (Transform* t : app.world().ActiveScene()->RootTransforms()) out.push_back(t->gameObject()->name);
        return out;
    };
    // A case may name the same root twice; the second Destroy must not remove a neighbour as well.
    for (int i : GetParam().destroyed) Destroy(roots[size_t(i)]);
    app.Step();
    EXPECT_EQ(names(), GetParam().left);
    calls.clear();
    app.Step();
    std::vector<std::string> updated;
    // Keeps only entries such as "3.Update" and cuts them to "3". "3.LateUpdate" ends in "eUpdate"
    // and fails the comparison.
    for (const std::string& c : calls)
        if (c.size() > 7 && c.substr(c.size() - 7) == ".Update" && c[0] != '.') updated.push_back(c.substr(0, c.size() - 7));
    EXPECT_EQ(updated, GetParam().left);
    // Needed before the function returns: calls dies before app, whose tear-down still triggers
    // Probe callbacks.
    g_calls = nullptr;
}

// The text of each case becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Orders, RootRemoval,
    ::testing::Values(RemovalCase{"front_in_order", {0, 1, 2}, {"3", "4", "5"}},
                      RemovalCase{"back_in_reverse", {5, 4, 3}, {"0", "1", "2"}},
                      RemovalCase{"every_other", {1, 3, 5}, {"0", "2", "4"}},
                      RemovalCase{"scattered", {4, 0, 2}, {"1", "3", "5"}},
                      RemovalCase{"all", {2, 0, 5, 1, 4, 3}, {}},
                      RemovalCase{"the_same_twice", {3, 3}, {"0", "1", "2", "4", "5"}}),
    [](const auto& info) { return std::string(info.param.what); });

// OnDestroy of a root reads the scene's roots while the frame's other removals are half done.
class RootLister : public Component {
    ENGINE_COMPONENT(RootLister)
public:
    std::vector<std::string>* seen = nullptr;
    void OnDestroy() override
    {
        std::string list;
        for (Transform* t : gameObject()->scene()->RootTransforms()) list += t->gameObject()->name;
        seen->push_back(list);
    }
};

TEST(RootRemovalOrder, OnDestroySeesTheRootsNotYetRemoved)
{
    std::vector<std::string> seen; // outlives the app, whose tear-down destroys the rest
    TestApp app;
    std::vector<GameObject*> roots;
    for (const char* n : {"a", "b", "c", "d"}) {
        roots.push_back(GameObject::Create(n));
        roots.back()->AddComponent<RootLister>()->seen = &seen;
    }
    Destroy(roots[0]);
    Destroy(roots[2]);
    app.Step();
    // A root is still listed during its own OnDestroy: a sees "abcd", then c sees "bcd" because a
    // has left by then. b and d are listed only at tear-down, after this check.
    EXPECT_EQ(seen, (std::vector<std::string>{"abcd", "bcd"}));
}

} // namespace
