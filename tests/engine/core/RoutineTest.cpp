/*
 * Tests coroutines and delayed calls that belong to a component and advance as the app steps
 * frames. The routines report through pointers to the test's locals, which therefore have to
 * outlive the app's last step. Most expectations count frames of 1/60 s, so a wait can only end on
 * a frame boundary. The last tests check that a due wait ends on the right frame and that a time
 * hold stops scaled time but not real time.
 */
#include "tests/support/TestApp.h"

#include "engine/core/Time.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Host : public Component {
    ENGINE_COMPONENT(Host)
};

struct Marks {
    double scaledDone = -1;
    double realDone = -1;
};

// Waits in scaled time but records real time, so that the result can be compared directly with
// RealWait.
Routine ScaledWait(float s, double* out)
{
    co_await WaitSeconds(s);
    *out = Time::realtimeSinceStartup;
}

Routine RealWait(float s, double* out)
{
    co_await WaitRealtime(s);
    *out = Time::realtimeSinceStartup;
}

struct ScaleCase {
    float timeScale;
    // One scaled second divided by the scale: at 0.1 it takes 10 real seconds, which fits in the
    // 12-second run; at 0 it does not end.
    double scaledEndsAt; // real seconds; < 0: never within the run
};

class RoutineScales : public ::testing::TestWithParam<ScaleCase> {};

// A 1-second scaled wait and a 1-second real wait side by side, over 12 real seconds.
TEST_P(RoutineScales, ScaledWaitsFollowTheTimeScaleAndRealWaitsDoNot)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    Time::timeScale = GetParam().timeScale;
    double scaledAt = -1, realAt = -1;
    host->StartRoutine(ScaledWait(1.f, &scaledAt));
    host->StartRoutine(RealWait(1.f, &realAt));
    for (int i = 0; i < 12 * 60; ++i) app.Step();
    // One frame of slack, because a wait that falls due between two frames is noticed on the later
    // one.
    EXPECT_NEAR(realAt, 1.0, 1.0 / 60 + 1e-6);
    if (GetParam().scaledEndsAt < 0) EXPECT_LT(scaledAt, 0);
    else EXPECT_NEAR(scaledAt, GetParam().scaledEndsAt, 1.0 / 60 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, RoutineScales,
                         ::testing::Values(ScaleCase{1.f, 1.0}, ScaleCase{0.1f, 10.0}, ScaleCase{0.f, -1}));

// Counts once when started and once per resumed frame, so after k frames the value is k + 1. It
// has no end of its own and must be stopped or lose its owner.
Routine Counter(int* n)
{
    for (;;) {
        ++*n;
        co_await NextFrame();
    }
}

TEST(Routines, RunAtOnceUpToTheFirstWait)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int n = 0;
    host->StartRoutine(Counter(&n));
    EXPECT_EQ(n, 1);
    app.Step(3);
    EXPECT_EQ(n, 4);
}

TEST(Routines, StopByHandleAndByDestroyingTheOwner)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    auto* other = GameObject::Create("other")->AddComponent<Host>();
    int a = 0, b = 0;
    RoutineHandle ha = host->StartRoutine(Counter(&a));
    other->StartRoutine(Counter(&b));
    app.Step(2);
    host->StopRoutine(ha);
    host->StopRoutine(ha); // stopping twice is harmless
    Destroy(other->gameObject());
    app.Step(5);
    EXPECT_EQ(a, 3);
    // 1 at the start plus 2 frames. The owner was only marked when the next frame began, yet its
    // routine did not run again.
    EXPECT_EQ(b, 3);
    EXPECT_FALSE(app.world().IsRoutineRunning(ha));
    EXPECT_EQ(app.world().RoutineCount(), 0u);
}

TEST(Routines, DestroyingTheOwnerAtOnceEndsItsRoutinesAtOnce)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int n = 0;
    RoutineHandle h = host->StartRoutine(Counter(&n));
    // Unlike Destroy, this does not wait for the end of the frame, so the checks below need no
    // step in between.
    app.world().DestroyImmediate(host->gameObject());
    EXPECT_FALSE(app.world().IsRoutineRunning(h));
    EXPECT_EQ(app.world().RoutineCount(), 0u);
    app.Step(3);
    EXPECT_EQ(n, 1); // the first stretch only
}

// Lives as a local inside a coroutine, so its destructor counts how often that coroutine's frame
// is destroyed.
struct Tracker {
    int* destroyed;
    ~Tracker() { ++*destroyed; }
};

Routine SelfDestroy(Component* self, int* after, int* frames)
{
    Tracker t{frames};
    Destroy(self->gameObject());
    ++*after; // the object is only marked: this still runs
    co_await NextFrame();
    ++*after; // never reached: the owner is gone
}

TEST(Routines, RoutineThatDestroysItsOwnObject)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    Ref<GameObject> go = host->gameObject();
    int after = 0, frameDestroyed = 0;
    host->StartRoutine(SelfDestroy(host, &after, &frameDestroyed));
    EXPECT_TRUE(go);
    app.Step(3);
    EXPECT_FALSE(go);
    EXPECT_EQ(after, 1);
    // Exactly 1: 0 would mean a leaked coroutine frame, 2 a double destruction.
    EXPECT_EQ(frameDestroyed, 1); // its frame was destroyed without being resumed
}

Routine Child(std::vector<int>* log)
{
    log->push_back(1);
    co_await WaitSeconds(0.1f);
    log->push_back(2);
}

Routine Parent(std::vector<int>* log)
{
    log->push_back(0);
    // The child starts inside this await and runs to its own first wait, so the log already reads
    // 0, 1 when StartRoutine returns.
    co_await Child(log);
    log->push_back(3);
    throw std::runtime_error("late failure");
}

TEST(Routines, AwaitingAnotherRoutineAndExceptions)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<int> log;
    host->StartRoutine(Parent(&log));
    EXPECT_EQ(log, (std::vector<int>{0, 1}));
    app.StepSeconds(0.2);
    EXPECT_EQ(log, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(app.log().Contains(LogLevel::Error, "late failure"));
    // The exception ends the routine after it was resumed by a frame; it must be logged and the
    // routine taken off the list, not left half finished.
    EXPECT_EQ(app.world().RoutineCount(), 0u);
}

Routine UntilFlag(bool* flag, int* done)
{
    // Captures the pointer, not the value, so a later change made by the test is seen on the next
    // check.
    co_await WaitUntil([flag] { return *flag; });
    ++*done;
}

TEST(Routines, WaitUntilChecksEveryFrame)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    bool flag = false;
    int done = 0;
    host->StartRoutine(UntilFlag(&flag, &done));
    app.Step(5);
    EXPECT_EQ(done, 0);
    flag = true;
    app.Step();
    EXPECT_EQ(done, 1);
}

TEST(DelayedCalls, RunAfterScaledSecondsAndCancelByName)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int a = 0, b = 0, c = 0;
    host->Invoke("gameIn", 1.f, [&] { ++a; });
    host->Invoke("gameIn", 2.f, [&] { ++a; });
    host->Invoke("other", 1.f, [&] { ++b; });
    EXPECT_TRUE(host->IsInvoking("gameIn"));
    app.StepSeconds(0.5);
    // Cancels both calls of that name. The 3 s that follow pass both due times, so a staying 0
    // proves neither was left.
    host->CancelInvoke("gameIn");
    EXPECT_FALSE(host->IsInvoking("gameIn"));
    app.StepSeconds(3);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);

    Time::timeScale = 0.5f;
    host->Invoke("slow", 1.f, [&] { ++c; });
    // At half speed one scaled second takes 120 frames. 114 frames make 0.95 s, not yet due; 12
    // more make 1.05 s.
    app.Step(int(1.9 * 60));
    EXPECT_EQ(c, 0);
    app.Step(int(0.2 * 60));
    EXPECT_EQ(c, 1);
}

TEST(DelayedCalls, DestroyingTheComponentCancelsItsCalls)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    int a = 0;
    host->Invoke("x", 0.1f, [&] { ++a; });
    // Destroys only the component; its game object is not the target, so the calls must be tied to
    // the component itself.
    Destroy(host);
    app.StepSeconds(1);
    EXPECT_EQ(a, 0);
}

TEST(FrameClock, WaitOfExactlyTwoSecondsEndsOnTheFrameItIsDue)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    double at = -1;
    host->StartRoutine(ScaledWait(2.f, &at));
    // Two seconds are 120 frames. Summing 1/60 in floating point can land just below 2, and a
    // plain comparison would then end the wait one frame late.
    app.Step(119);
    EXPECT_LT(at, 0);
    app.Step();
    EXPECT_NEAR(at, 2.0, 1e-5);
}

// A hit-stop: scaled time stands still for the held real seconds, then runs at the time scale
// again; real-time waits go on through it.
TEST(TimeHold, ScaledTimeStandsStillForTheHeldRealSecondsOnly)
{
    TestApp app;
    auto* host = GameObject::Create("host")->AddComponent<Host>();
    Marks m;
    host->StartRoutine(RealWait(0.1f, &m.realDone));
    app.Step();
    float before = Time::time;
    Time::Hold(0.05f);
    Time::Hold(0.01f); // a shorter hold does not cut the running one short
    // The 0.05 s hold covers exactly these three frames; had the 0.01 s hold replaced it, time
    // would already be moving again.
    app.Step(3);
    EXPECT_FLOAT_EQ(Time::time, before);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.f);
    // The hold leaves timeScale alone; only the frame's delta becomes 0.
    EXPECT_FLOAT_EQ(Time::timeScale, 1.f);
    app.Step(2);
    EXPECT_GT(Time::time, before);
    EXPECT_FLOAT_EQ(Time::deltaTime, 1.f / 60.f);
    app.Step(2);
    // Eight frames have passed, about 0.133 s, beyond the 0.1 s wait. Without the three held
    // frames it would be only 0.083 s and still waiting.
    EXPECT_GT(m.realDone, 0.0) << "real time went on";
}

} // namespace
