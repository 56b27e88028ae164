// The level flow's events, which the shell follows instead of being called by the flow: on the real
// game scene each step of a run raises the one event that says what happened, with its level and
// its reward, and only once the flow's own state has moved on.
#include "tests/support/TestApp.h"

#include "game/level/Enemy.h"
#include "game/level/LevelManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

void KillAllEnemies()
{
    for (GameObject* e : World::Get().FindGameObjectsWithTag("Enemy"))
        if (auto* enemy = e->GetComponent<Enemy>()) enemy->TakeDamage(1000.f);
}

// Each event as a line, with what the flow says of itself when it is raised.
void Listen(LevelManager* flow, std::vector<std::string>& log)
{
    flow->OnRunStarted.Add([flow, &log](bool fromStart) {
        log.push_back(std::string("started") + (fromStart ? " from the start overlay" : "") +
                      (flow->isLevelActive ? ", active" : ", inactive"));
    });
    flow->OnRunEnded.Add([flow, &log](const RunEnd& end) {
        log.push_back(end.won ? "won " + std::to_string(end.reward) + " coins, level now " +
                                    std::to_string(flow->currentLevelIndex)
                              : std::string("lost") + (flow->isLevelActive ? ", active" : ", inactive"));
    });
    flow->OnReturnedToMain.Add([flow, &log] { log.push_back(std::string("main") + (flow->isLevelActive ? ", active" : "")); });
    flow->OnNextRunDue.Add([&log](int level) { log.push_back("next run due: level " + std::to_string(level)); });
}

TEST(RunEvents, EachStepOfARunRaisesTheEventThatSaysWhatHappened)
{
    struct Case {
        const char* name;
        std::function<void(TestApp&, LevelManager*)> play;
        std::vector<std::string> expected;
    };
    auto win = [](TestApp& app, LevelManager* flow) {
        flow->StartLevel(true);
        app.Step();
        KillAllEnemies();
        app.StepSeconds(2.5); // past the completion delay, at the end screen's slow time
    };
    const Case cases[] = {
        {"a won level, then continue",
         [&](TestApp& app, LevelManager* flow) {
             win(app, flow);
             flow->Continue();
         },
         {"started from the start overlay, active", "won 30 coins, level now 2", "next run due: level 2"}},
        {"a won level, then home",
         [&](TestApp& app, LevelManager* flow) {
             win(app, flow);
             flow->ReturnToMain();
         },
         {"started from the start overlay, active", "won 30 coins, level now 2", "main"}},
        {"a lost level, then restart",
         [](TestApp& app, LevelManager* flow) {
             flow->StartLevel(true);
             app.Step();
             flow->FailLevel(LoseReason::Time);
             flow->FailLevel(LoseReason::Time); // decided: a second report raises nothing
             flow->RestartLevel();
         },
         {"started from the start overlay, active", "lost, inactive", "next run due: level 1"}},
        {"a run started again by the banner, then home",
         [](TestApp& app, LevelManager* flow) {
             flow->StartLevel(false);
             app.Step();
             flow->ReturnToMain();
         },
         {"started, active", "main"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        Options o;
        o.scene = "Game";
        TestApp app(o);
        app.Step(); // every component has started
        LevelManager* flow = LevelManager::Instance().Get();
        ASSERT_NE(flow, nullptr);
        Listen(flow, log);
        c.play(app, flow);
        EXPECT_EQ(log, c.expected);
    }
}

} // namespace
