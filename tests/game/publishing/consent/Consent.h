#pragma once
// Runs of the first scene with a simulated Android side, and presses on its panels through the
// real pointer path.
#include "engine/android/AndroidBridge.h"
#include "engine/android/backend/SimulatedAndroidSide.h"
#include "engine/content/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/publishing/consent/UIComponent.h"
#include "game/publishing/entry/GameEntry.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

// A peer configuration: channel, server type and the reply code of each message id (delay 0.2 s).
inline std::string PeerJson(int channel, const char* server, const std::vector<std::pair<int, int>>& replies, double delay = 0.2)
{
    std::string r;
    for (auto [id, code] : replies)
        r += (r.empty() ? "" : ", ") + ("\"" + std::to_string(id) + "\": {\"code\": " + std::to_string(code) +
                                        ", \"delay\": " + std::to_string(delay) + "}");
    return "{\"channel\": " + std::to_string(channel) + ", \"serverType\": \"" + server +
           "\", \"company\": \"测试发行有限公司\", \"contact\": \"123456\", \"replies\": {" + r + "}}";
}

// Every channel answers its start messages with success.
inline std::vector<std::pair<int, int>> AllAnswer(int channel)
{
    int base = channel * 100;
    return {{base + 1, 1}, {base + 2, 1}, {base + 7, 1}};
}

// Options that start the first scene with that peer (written into a fresh folder).
inline Options FirstScene(const std::string& peerJson)
{
    Options o;
    o.scene = "Start";
    if (!peerJson.empty()) {
        std::string file = TestApp::MakeTempDir() + "/peer.json";
        std::ofstream(file) << peerJson;
        o.androidFile = file;
    }
    return o;
}

// What the ad manager sends once the ads have started: its payload (event 95) and the banners,
// native ads and videos of the menu (events 3, 4, 5, 10).
inline bool IsAdMessage(int id)
{
    int event = id % 100;
    return id > 0 && (event == 3 || event == 4 || event == 5 || event == 10 || event == 95);
}

// Every message id of the start chain sent to the simulated side so far (ad messages aside).
inline std::vector<int> Sent()
{
    std::vector<int> ids;
    if (auto* peer = dynamic_cast<engine::SimulatedAndroidSide*>(&engine::AndroidBridge::Get().Side()))
        for (const auto& m : peer->SentMessages())
            if (!IsAdMessage(m.id)) ids.push_back(m.id);
    return ids;
}

// How many ad messages with this id were sent.
inline int AdSent(int id)
{
    int n = 0;
    if (auto* peer = dynamic_cast<engine::SimulatedAndroidSide*>(&engine::AndroidBridge::Get().Side()))
        for (const auto& m : peer->SentMessages()) n += m.id == id;
    return n;
}

inline bool InMenu() { return engine::World::Get().ActiveScene()->buildIndex == 1; }

inline bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
template <class T>
inline bool Shown(const engine::Ref<T>& ref)
{
    if constexpr (std::is_same_v<T, engine::GameObject>) return ref && ref->activeInHierarchy();
    else return ref && ref->gameObject()->activeInHierarchy();
}

// A press and release at the button's centre, then two frames.
inline void Click(TestApp& app, engine::Button* button)
{
    ASSERT_NE(button, nullptr);
    engine::Vector2 c = button->GetComponent<engine::RectTransform>()->GetScreenRect().center();
    app.pointer().Press(c);
    app.pointer().Release(c);
    app.Step(2);
}

inline engine::Button* ButtonNamed(const char* name)
{
    engine::GameObject* go = engine::World::Get().Find(name);
    return go ? go->GetComponent<engine::Button>() : nullptr;
}
