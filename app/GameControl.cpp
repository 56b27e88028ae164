/*
 * Applies the run's options to the game and reports how the run stands as JSON. BeforeStartScene
 * stores the chosen mode in the preferences, CheckPlayableContent tells whether the data needed
 * for play loads, EndFrame presses the start button once, and WriteSummary gathers the state at
 * the time of the call. They reach the game through its shared instances, resources and
 * preferences, and the summary copes with a level manager, shell, scene or ad manager that does
 * not exist.
 */
#include "app/GameControl.h"

#include "engine/content/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/combat/AttributeConfigSO.h"
#include "game/combat/WeaponDataSO.h"
#include "game/level/LevelDataSO.h"
#include "game/level/LevelManager.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/shell/GameApp.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace engine;

void GameControl::BeforeStartScene()
{
    // A mode of 0 or less leaves the saved one as it is.
    if (opts.mode > 0) {
        PlayerPrefs::SetInt("GameMode", opts.mode);
        PlayerPrefs::Save();
    }
}

// Collects every problem before returning, so a single run logs them all. An unreadable file and
// one that loads without entries both count as a failure.
bool GameControl::CheckPlayableContent(bool physicsSettingsRead)
{
    std::vector<std::string> missing;
    if (!physicsSettingsRead) missing.push_back("Settings/Physics.json: the physics layers could not be read");
    for (const char* table : {"Data/DamageTable", "Data/SizeTable"}) {
        auto t = Resources::Load<AttributeConfigSO>(table);
        if (!t) missing.push_back(std::string(table) + ".json: the upgrade table could not be loaded");
        else if (t->attributeConfigs.empty()) missing.push_back(std::string(table) + ".json: \"attributeConfigs\" has no rows");
    }
    // `weapons` stays in scope through the else branches, which may use it because the null test
    // comes first.
    if (auto weapons = Resources::Load<WeaponDataSO>("Data/Weapons"); !weapons) {
        missing.push_back("Data/Weapons.json: the weapon catalogue could not be loaded");
    } else if (weapons->weapons.empty()) {
        missing.push_back("Data/Weapons.json: \"weapons\" is empty");
    } else {
        for (size_t i = 0; i < weapons->weapons.size(); ++i)
            if (!weapons->weapons[i].template_)
                missing.push_back("Data/Weapons.json: weapons[" + std::to_string(i) + "] (id " +
                                  std::to_string(weapons->weapons[i].id) + ") has no template");
    }
    // Both sets are required, whichever mode was chosen.
    for (const char* set : {"Data/Levels", "Data/ShanHaiLevels"}) {
        auto levels = Resources::Load<LevelDataSO>(set);
        if (!levels) missing.push_back(std::string(set) + ".json: the level catalogue could not be loaded");
        else if (levels->levels.empty()) missing.push_back(std::string(set) + ".json: \"levels\" is empty");
    }
    for (const auto& m : missing) Debug::LogError("Cannot start: " + m);
    return missing.empty();
}

void GameControl::EndFrame()
{
    // After the first frame every component of the scene has started.
    if (!opts.start || startPressed) return;
    // Set before the search, so a scene without the button logs one error instead of one per
    // frame.
    startPressed = true;
    GameObject* start = World::Get().Find("StartButton");
    Button* button = start ? start->GetComponent<Button>() : nullptr;
    if (!button) {
        Debug::LogError("--start: the scene has no start control (an object \"StartButton\" with a Button)");
        return;
    }
    button->Click();
}

// Appends to `fields` with a comma before each entry, so the caller must already have written a
// field in front. Without a LevelManager the level values fall back to false, null or 0.00.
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
    // %g drops trailing zeros, so a scale of 1 is written as 1 and a half as 0.5.
    std::snprintf(scale, sizeof scale, "%g", double(Time::timeScale));
    fields += std::string(",\"timeScale\":") + scale;
    // The win panel is tested first, so it is the one named if both are shown.
    fields += std::string(",\"panel\":") + (won ? "\"win\"" : lost ? "\"lose\"" : "null");
    // Why the last level was lost (null: not lost) and the seconds of its limit left at its end.
    const char* reason = flow ? LoseReasonName(flow->loseReason()) : "";
    // An empty name, which also stands in when there is no LevelManager, becomes null and not an
    // empty string.
    fields += std::string(",\"loseReason\":") + (*reason ? "\"" + std::string(reason) + "\"" : "null");
    char left[32];
    std::snprintf(left, sizeof left, "%.2f", flow ? double(flow->endTimeLeft()) : 0.0);
    fields += std::string(",\"timeLeft\":") + left;
    // The current (or last) run's best moment: what 分享 would make a clip of.
    if (Moment m = flow ? flow->bestMoment.best() : Moment{}; m.valid())
        fields += ",\"bestMoment\":{\"level\":" + std::to_string(flow->bestMoment.level()) + ",\"from\":" +
                  std::to_string(m.startFrame) + ",\"to\":" + std::to_string(m.endFrame) + ",\"pieces\":" + std::to_string(m.pieces) + "}";
    else fields += ",\"bestMoment\":null";
    // The rewarded videos: every reward paid, in order, and how each request ended.
    auto ads = QZR::AdFrame::AdMgr::Existing();
    // Makes a JSON string: quotes and backslashes get a backslash, and control characters, which
    // JSON does not allow raw, are dropped. The text a"b comes out as "a\"b".
    auto quoted = [](const std::string& s) {
        std::string out = "\"";
        for (char c : s) {
            if (c == '"' || c == '\\') out += '\\';
            // Without the cast, the bytes of Chinese text would be negative where char is signed
            // and would be dropped as control characters.
            if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
        return out + "\"";
    };
    std::string rewards, requests;
    // With no ad manager both lists stay empty and are written as [].
    if (ads) {
        // The comma goes before each entry but the first. The reward's own JSON is inserted
        // unquoted, so it has to be a complete value.
        for (const auto& p : ads->Requests().Paid())
            rewards += std::string(rewards.empty() ? "" : ",") + "{\"offer\":" + quoted(p.offer) +
                       ",\"serial\":" + std::to_string(p.serial) + ",\"reward\":" + p.reward.Json() + "}";
        for (const auto& r : ads->Requests().All())
            requests += std::string(requests.empty() ? "" : ",") + "{\"serial\":" + std::to_string(r.serial) +
                        ",\"offer\":" + quoted(r.offer.name) + ",\"ending\":\"" + QZR::AdFrame::NameOf(r.ending) + "\"}";
    }
    fields += ",\"rewards\":[" + rewards + "],\"videoRequests\":[" + requests + "]";
}
