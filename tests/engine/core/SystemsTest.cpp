// Systems that add or remove systems while a frame runs them.
#include "tests/support/TestApp.h"

#include "engine/core/System.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

struct Recorder : System {
    explicit Recorder(std::vector<int>& log, int id) : log(log), id(id) {}
    void PollInput() override
    {
        log.push_back(id);
        if (onPoll) onPoll();
    }
    std::vector<int>& log;
    int id;
    std::function<void()> onPoll;
};

TEST(Systems, OnesAddedOrRemovedDuringAPassAreSafeAndTakeEffectFromTheNextOrAtOnce)
{
    TestApp app;
    std::vector<int> log;
    Recorder a(log, 1), b(log, 2);
    std::vector<std::unique_ptr<Recorder>> added;
    // The first pass adds many systems (the list grows under the running pass) and removes b.
    a.onPoll = [&] {
        if (!added.empty()) return;
        for (int i = 0; i < 64; ++i) {
            added.push_back(std::make_unique<Recorder>(log, 100 + i));
            World::Get().AddSystem(added.back().get());
        }
        World::Get().RemoveSystem(&b);
    };
    World::Get().AddSystem(&a);
    World::Get().AddSystem(&b);
    app.Step();
    EXPECT_EQ(log, (std::vector<int>{1})) << "b was removed before its turn; the new ones wait for the next pass";
    log.clear();
    app.Step();
    EXPECT_EQ(log.size(), 65u);
    for (auto& r : added) World::Get().RemoveSystem(r.get());
    World::Get().RemoveSystem(&a);
}

} // namespace
