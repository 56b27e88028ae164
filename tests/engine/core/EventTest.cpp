/*
 * Checks an event's handler list: call order, duplicate entries, removal, and changes made while a
 * raise is running. Listeners append to one vector owned by the fixture, so a test compares a
 * single flat list with the calls it expects.
 */
#include "tests/support/TestApp.h"

#include "engine/core/Event.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Listener : public Component {
    ENGINE_COMPONENT(Listener)
public:
    std::vector<int>* seen = nullptr;
    int id = 0;
    // Packs handler and argument into one number: id 2 raised with 5 logs 2005.
    void OnCoin(int v) { seen->push_back(id * 1000 + v); }
};

struct EventFixture : ::testing::Test {
    TestApp app;
    std::vector<int> seen;
    Listener* Make(int id)
    {
        auto* l = GameObject::Create("l")->AddComponent<Listener>();
        l->seen = &seen;
        l->id = id;
        return l;
    }
};

TEST_F(EventFixture, RunsInOrderAddedAndTwiceWhenAddedTwice)
{
    Event<int> e;
    auto* a = Make(1);
    auto* b = Make(2);
    e.Add(a, &Listener::OnCoin);
    e.Add(b, &Listener::OnCoin);
    e.Add(a, &Listener::OnCoin);
    e.Invoke(5);
    EXPECT_EQ(seen, (std::vector<int>{1005, 2005, 1005}));
}

TEST_F(EventFixture, RemoveTakesOneMatchingEntry)
{
    Event<int> e;
    auto* a = Make(1);
    auto* b = Make(2);
    e.Add(a, &Listener::OnCoin);
    e.Add(b, &Listener::OnCoin);
    e.Add(a, &Listener::OnCoin);
    // The list is a, b, a. The expected 1001 before 2001 means the later a entry goes; dropping
    // the first would leave b ahead of a.
    e.Remove(a, &Listener::OnCoin);
    e.Invoke(1);
    EXPECT_EQ(seen, (std::vector<int>{1001, 2001}));
    e.Remove(b, &Listener::OnCoin);
    e.Remove(b, &Listener::OnCoin); // nothing left to remove
    seen.clear();
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1002}));
}

TEST_F(EventFixture, DestroyedComponentsAreDroppedAutomatically)
{
    Event<int> e;
    auto* a = Make(1);
    auto* b = Make(2);
    e.Add(a, &Listener::OnCoin);
    e.Add(b, &Listener::OnCoin);
    Destroy(a->gameObject());
    // Destroy only marks the object; the frame step carries it out.
    app.Step();
    e.Invoke(7);
    EXPECT_EQ(seen, (std::vector<int>{2007}));
    EXPECT_EQ(e.Count(), 1u);
}

TEST_F(EventFixture, AddingAndRemovingWhileRaisingIsSafe)
{
    Event<int> e;
    auto* a = Make(1);
    auto* b = Make(2);
    auto* c = Make(3);
    // Runs first in both raises. In the second, b is already gone and c is added again, but that
    // extra entry waits too, so 3002 appears once.
    e.Add([&](int) {
        e.Remove(b, &Listener::OnCoin);
        e.Add(c, &Listener::OnCoin);
    });
    e.Add(a, &Listener::OnCoin);
    e.Add(b, &Listener::OnCoin);
    e.Invoke(1);
    // b was removed before its turn; c was added during the raise and waits for the next one.
    EXPECT_EQ(seen, (std::vector<int>{1001}));
    seen.clear();
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1002, 3002}));
}

TEST_F(EventFixture, RaisingWithNoHandlersDoesNothing)
{
    Event<> e;
    e.Invoke();
    EXPECT_TRUE(e.Empty());
}

} // namespace
