/*
 * Feeds coin changes into the data store and checks how the label follows: a gain is counted up
 * with coin sounds, while a loss, a hidden label or a disabled counter shows the balance at once.
 * Rig builds the scene with 70 coins already shown. A change goes from the store to the label's
 * components, then frames are stepped and the text is read back as the number a player would see.
 * Sounds are counted on the null audio backend.
 */
#include "tests/support/TestApp.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/backend/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/level/CoinUI.h"
#include "game/level/DataManager.h"
#include "game/presentation/AudioManager.h"
#include "game/presentation/CoinCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace engine;

namespace {

// A coin label with a counter that follows a store holding 70 coins.
struct Rig {
    // Declared first, so it is created before the objects below and outlives the plain pointers to
    // them.
    std::unique_ptr<TestApp> app = std::make_unique<TestApp>();
    DataManager* store = nullptr;
    Text* label = nullptr;
    CoinCounter* counter = nullptr;
    Rig()
    {
        GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        store = GameObject::Create("DataManager")->AddComponent<DataManager>();
        // The coins are added before the label exists, so 70 is its first balance and not a gain
        // to count up to.
        store->AddCoin(70);
        World::Get().BeginConstruction();
        GameObject* go = GameObject::Create("CoinLabel");
        label = go->AddComponent<Text>();
        counter = go->AddComponent<CoinCounter>();
        // coinText is set before the construction ends, and the frame after it puts the first
        // balance on the label.
        go->AddComponent<CoinUI>()->coinText = label;
        World::Get().EndConstruction();
        app->Step();
    }
    int Shown() { return std::stoi(label->text); }
    // A running total of plays, so the table test takes the difference around each change.
    static int Tings() { return AudioSystem::Get().Null()->CountOf("金币"); }
};

TEST(CoinCounter, TheFirstBalanceShowsAtOnceAndANewOneIsCountedUpToInRealTime)
{
    Rig r;
    EXPECT_EQ(r.label->text, "70");
    Time::timeScale = 0.1f; // as behind the end screen
    r.store->AddCoin(500);
    std::vector<int> seen;
    // 36 frames are 0.6 s of real time but only 0.06 s of game time at this scale, so a count on
    // game time would be far from finished.
    for (int n = 0; n < 36; ++n) {
        r.app->Step();
        seen.push_back(r.Shown());
    }
    EXPECT_GT(seen.front(), 70);
    EXPECT_LT(seen.front(), 570);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_LT(seen[17], 570) << "still counting half way";
    EXPECT_EQ(seen.back(), 570) << "0.6 s of real time";
    EXPECT_FALSE(r.counter->IsCounting());
    // A gain of 500 makes 8 sounds, while the table below expects 3 for a gain of 3: large gains
    // do not sound for each coin.
    EXPECT_EQ(Rig::Tings(), 8);
}

TEST(CoinCounter, WhatItDoesWithEachChange)
{
    struct Case {
        const char* what;
        std::function<void(Rig&)> act;
        const char* label; // right after the change (null: not checked)
        int tings;         // over the next second (-1: not checked)
        const char* settled;
    };
    const Case cases[] = {
        {"coins spent show at once", [](Rig& r) { r.store->AddCoin(-20); }, "50", 0, "50"},
        {"a small gain counts coin by coin", [](Rig& r) { r.store->AddCoin(3); }, "70", 3, "73"},
        {"a gain during a count goes on to the newer balance",
         [](Rig& r) {
             // The first count heads for 170 and is still running after 10 frames when the balance
             // becomes 270. The label is then at some number in between, so only the settled text
             // is checked.
             r.store->AddCoin(100);
             r.app->Step(10);
             r.store->AddCoin(100);
         },
         nullptr, -1, "270"},
        {"a label hidden mid-count comes back with the balance",
         [](Rig& r) {
             // Five frames in, the count is far from done; hiding the label must leave 170 on it,
             // not the number it had reached.
             r.store->AddCoin(100);
             r.app->Step(5);
             r.label->gameObject()->SetActive(false);
         },
         "170", -1, "170"},
        {"a label whose counter is switched off is written at once",
         [](Rig& r) {
             // With no counter to animate it, the label goes straight from 70 to 100 without a
             // sound.
             r.counter->SetEnabled(false);
             r.store->AddCoin(30);
         },
         "100", 0, "100"},
    };
    for (const auto& c : cases) {
        Rig r;
        int before = Rig::Tings();
        c.act(r);
        // Read before any frame is stepped, which is why the small gain still shows 70 here.
        if (c.label) EXPECT_EQ(r.label->text, c.label) << c.what;
        // One second is longer than the 0.6 s count, so the text has settled.
        r.app->StepSeconds(1.0);
        if (c.tings >= 0) EXPECT_EQ(Rig::Tings() - before, c.tings) << c.what;
        EXPECT_EQ(r.label->text, c.settled) << c.what;
    }
}

} // namespace
