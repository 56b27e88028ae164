#include "app/GameControl.h"

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/level/GameApp.h"
#include "game/level/LevelManager.h"
#include "game/publishing/ads/AdMgr.h"

#include <cstdio>

using namespace engine;

void GameControl::BeforeStartScene()
{
    if (opts.mode > 0) {
        PlayerPrefs::SetInt("GameMode", opts.mode);
        PlayerPrefs::Save();
    }
}

void GameControl::EndFrame()
{
    // After the first frame every component of the scene has started.
    if (!opts.start || startPressed) return;
    startPressed = true;
    GameObject* start = World::Get().Find("StartButton");
    Button* button = start ? start->GetComponent<Button>() : nullptr;
    if (!button) {
        Debug::LogError("--start: the scene has no start control (an object \"StartButton\" with a Button)");
        return;
    }
    button->Click();
}

void GameControl::WriteSummary(std::string& fields) const
{
    auto flow = LevelManager::Instance();
    auto shell = GameApp::Instance();
    bool won = shell && shell->IsWinPanelShown();
    bool lost = shell && shell->IsLosePanelShown();
    fields += ",\"coins\":" + std::to_string(PlayerPrefs::GetInt("Coin", 0));
    fields += ",\"currentLevel\":" + std::to_string(PlayerPrefs::GetInt("CurrentLevel", 1));
    fields += std::string(",\"levelActive\":") + (flow && flow->isLevelActive ? "true" : "false");
    fields += std::string(",\"won\":") + (won ? "true" : "false");
    fields += std::string(",\"lost\":") + (lost ? "true" : "false");
    Scene* scene = World::Get().ActiveScene();
    fields += ",\"scene\":" + (scene ? "\"" + scene->name + "\"" : std::string("null"));
    char scale[32];
    std::snprintf(scale, sizeof scale, "%g", double(Time::timeScale));
    fields += std::string(",\"timeScale\":") + scale;
    fields += std::string(",\"panel\":") + (won ? "\"win\"" : lost ? "\"lose\"" : "null");
    // The rewarded videos: every reward paid, in order, and how each request ended.
    auto ads = QZR::AdFrame::AdMgr::Existing();
    auto quoted = [](const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
        return out + "\"";
    };
    std::string rewards, requests;
    if (ads) {
        for (const auto& p : ads->Requests().Paid())
            rewards += std::string(rewards.empty() ? "" : ",") + "{\"offer\":" + quoted(p.offer) +
                       ",\"serial\":" + std::to_string(p.serial) + ",\"reward\":" + p.reward.Json() + "}";
        for (const auto& r : ads->Requests().All())
            requests += std::string(requests.empty() ? "" : ",") + "{\"serial\":" + std::to_string(r.serial) +
                        ",\"offer\":" + quoted(r.offer.name) + ",\"ending\":\"" + QZR::AdFrame::NameOf(r.ending) + "\"}";
    }
    fields += ",\"rewards\":[" + rewards + "],\"videoRequests\":[" + requests + "]";
}
