/*
 * Counts play milestones and sends them as HTTP requests, but only from installs the package check
 * has marked as bought traffic. Awake keeps a single instance and starts Initialise, which waits
 * for the ad manager, reads the stored state and settles the kind of install, from the stored
 * answer or through CheckPackageConfig. Milestones reached before there is an answer go into a
 * stored pending list, which is later sent or dropped. The flags decided and isBuyUser steer this:
 * the first says whether an answer exists, the second what it was.
 */
#include "game/publishing/report/GameBehaviorMgr.h"

#include "engine/content/JsonValue.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Statics.h"
#include "engine/core/World.h"
#include "engine/net/Http.h"
#include "engine/net/Services.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/publishing/ads/AdMgr.h"
#include "game/publishing/ads/AdParamScriptObject.h"
#include "engine/content/RecordJson.h"
#include "game/publishing/report/JsonResponse.h"

#include <algorithm>
#include <array>

using engine::Debug;
using engine::PlayerPrefs;

namespace QZR {

namespace {
engine::Ref<GameBehaviorMgr> instance;
engine::StaticReset resetInstance([] { instance = {}; });

bool OneOf(int value, std::initializer_list<int> list) { return std::find(list.begin(), list.end(), value) != list.end(); }

std::string BehaviorJson(const BehaviorData& d)
{
    return engine::RecordToJson(d);
}
} // namespace

engine::Ref<GameBehaviorMgr> GameBehaviorMgr::Instance() { return instance; }

std::string GameBehaviorMgr::baseUrl() { return engine::Services::Url("reporting") + "/api/"; }
std::string GameBehaviorMgr::actionUrl() { return engine::Services::Url("reporting") + "/api/index/huawei"; }

void GameBehaviorMgr::Awake()
{
    // A second copy leaves before it starts any routine. Its OnDestroy compares the instance with
    // itself, so removing the copy does not clear the reference to the surviving one.
    if (instance && instance.Get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(Initialise());
}

engine::Routine GameBehaviorMgr::Initialise()
{
    // The ad manager starts once the player has agreed to the privacy terms; nothing is asked,
    // stored or reported before.
    auto started = [] {
        auto ads = AdFrame::AdMgr::Existing();
        return ads && ads->hasInit;
    };
    if (!started()) {
        Debug::Log("[GameBehavior] waiting for the ads to start (after the player's agreement)");
        co_await engine::WaitUntil(started);
    }
    // Without ad parameters the routine ends here with initialised still false, so LevelComplete
    // stays without effect and the ad events are never hooked up.
    if (!OnInit()) co_return;
    initialised = true;
    // The order matters: the pending list must be in memory before CheckIsBuyUser, which may send
    // or drop it, and the ad events are hooked up last, so no video, impression or click is
    // counted before the stored counters are loaded.
    InitUUID();
    LoadBehaviorData();
    LoadPending();
    CheckIsBuyUser();
    if (auto ads = AdFrame::AdMgr::Existing()) {
        ads->OnRewardFinish.Add(this, &GameBehaviorMgr::VideoComplete);
        ads->OnNativeShow.Add(this, &GameBehaviorMgr::AdShow);
        ads->OnNativeClick.Add(this, &GameBehaviorMgr::AdClick);
    }
}

bool GameBehaviorMgr::OnInit()
{
    auto mgr = AdFrame::AdMgr::Instance();
    adParamScriptObject = mgr ? mgr->adParamSO : nullptr;
    if (!adParamScriptObject) {
        Debug::LogWarning("[GameBehavior] no ad parameters; behaviour reporting is off");
        return false;
    }
    // A broken asset has said once that reporting stays off.
    const AdFrame::AdParam* p = adParamScriptObject->ActiveParam();
    if (!p) return false;
    packageName = p->PuryingPackName;
    appId = p->PuryingAppID;
    return true;
}

void GameBehaviorMgr::InitUUID()
{
    userUUID = PlayerPrefs::GetString(UUID_KEY);
    if (userUUID.empty()) {
        userUUID = GenerateUUID();
        PlayerPrefs::SetString(UUID_KEY, userUUID);
        PlayerPrefs::Save();
        Debug::Log("[GameBehavior] Generated new UUID: " + userUUID);
    } else {
        Debug::Log("[GameBehavior] Loaded existing UUID: " + userUUID);
    }
}

std::string GameBehaviorMgr::GenerateUUID()
{
    std::string id;
    // 62 is the length of CHARS (10 digits and twice 26 letters); the two must change together, or
    // the index runs past the text or leaves characters out.
    for (int i = 0; i < UUID_LENGTH; ++i) id += CHARS[engine::Random::DeviceEntropy() % 62u];
    return id;
}

void GameBehaviorMgr::LoadBehaviorData()
{
    std::string text = PlayerPrefs::GetString(BEHAVIOR_DATA_KEY);
    if (!text.empty()) {
        engine::JsonValue stored = engine::JsonValue::Parse(text);
        auto level = stored.GetInt("level_num"), video = stored.GetInt("video_num");
        auto screen = stored.GetInt("screen_num"), click = stored.GetInt("click_num");
        // All four counters must be present. A record with one missing is rejected as a whole
        // rather than filled up with zeros.
        if (stored.IsObject() && level && video && screen && click) {
            behaviorData = {*level, *video, *screen, *click};
        } else {
            Debug::LogWarning("[GameBehavior] stored \"behavior_data\" is not a counters record; the counters start again: " +
                              text.substr(0, 200));
            behaviorData = {};
        }
    }
    // Saved even when nothing was stored, so after the first load the key holds a complete record.
    SaveBehaviorData();
}

void GameBehaviorMgr::SaveBehaviorData()
{
    PlayerPrefs::SetString(BEHAVIOR_DATA_KEY, BehaviorJson(behaviorData));
    PlayerPrefs::Save();
}

void GameBehaviorMgr::CheckIsBuyUser()
{
    // The stored answer is 1 for bought traffic and 2 for not; -1 stands for no answer yet. An
    // answer is final: later starts take it from here and do not ask the service again.
    int known = PlayerPrefs::GetInt(IS_MAILAING_KEY, -1);
    if (known == 2) {
        isBuyUser = false;
        decided = true;
        DropPending();
        return;
    }
    if (known == 1) {
        isBuyUser = true;
        decided = true;
        IndexRes();
        return;
    }
    StartRoutine(CheckPackageConfig());
}

engine::Routine GameBehaviorMgr::CheckPackageConfig()
{
    std::string address = baseUrl() + "?" + engine::Http::Query({{"pkg", packageName}});
    // Each round ends in IndexRes, answered or not. After a failed request or an answer without
    // "code", decided is still false, so nothing is sent or dropped, and the loop asks again after
    // CHECK_RETRY_SECONDS. The first usable answer ends the routine.
    for (;;) {
        Debug::Log("[GameBehavior] Checking package config: " + address);
        engine::HttpResponse response = co_await engine::Http::Get(address);
        if (response.Failed()) {
            // Only an answer of the service decides; until one comes the check is asked again.
            if (!engine::Http::NoteUnreachable(response, address))
                Debug::LogError("[GameBehavior] Package config check failed: " + response.error + " (" + address + ")");
            isBuyUser = false;
        } else {
            Debug::Log("[GameBehavior] Package config response: " + Debug::Excerpt(response.body));
            engine::JsonValue body = engine::JsonValue::Parse(response.body);
            std::optional<int> code = body.GetInt("code");
            if (!code) {
                Debug::LogError("[GameBehavior] the package check's answer has no \"code\"; asked again later");
                isBuyUser = false;
            } else {
                JsonResponse answer{*code, body.GetInt("status").value_or(0)};
                // Only code 1 means bought traffic and is stored as 1; any other code, 0 for
                // example, is stored as 2.
                isBuyUser = answer.code == 1;
                decided = true;
                PlayerPrefs::SetInt(IS_MAILAING_KEY, isBuyUser ? 1 : 2);
                PlayerPrefs::Save();
            }
        }
        IndexRes();
        if (decided) co_return;
        co_await engine::WaitRealtime(CHECK_RETRY_SECONDS);
    }
}

void GameBehaviorMgr::IndexRes()
{
    // Reading the counters again loses nothing, since each change to them is saved at once.
    LoadBehaviorData();
    Debug::Log(std::string("[GameBehavior] IsBuyUser: ") + (isBuyUser ? "True" : "False"));
    // The counting flag keeps a second play-time counter from starting beside a running one, which
    // would count each second twice.
    if (isBuyUser && !counting) StartRoutine(GameTimeCounter());
    UserActiveReport();
    // While undecided, the pending list must stay as it is: isBuyUser is false then merely because
    // no answer has come.
    if (!decided) return;
    if (isBuyUser) ReportPending();
    else DropPending();
}

void GameBehaviorMgr::DropPending()
{
    // Not a bought-traffic install: what was kept will never be reported.
    if (pending.empty()) return;
    pending.clear();
    SavePending();
}

void GameBehaviorMgr::Milestone(const std::string& action)
{
    if (decided) {
        StartRoutine(ReportAction(action));
        return;
    }
    // Reports are keyed by the milestone (L4, show2), so one not sent now would be gone for good.
    Debug::Log("[GameBehavior] the package check has not answered yet; kept for later: " + action);
    pending.push_back(action);
    SavePending();
}

void GameBehaviorMgr::LoadPending()
{
    pending.clear();
    std::string text = PlayerPrefs::GetString(PENDING_KEY);
    if (text.empty()) return;
    // Actions as the counters name them ("L4", "show2"), separated by commas.
    std::vector<std::string> actions;
    bool valid = true;
    // For "L4,show2" the rounds cut out "L4" (0 to 2) and "show2" (3 to 8); then at is 9, past the
    // size of 8, and the loop ends. Because at may equal the size, a trailing comma yields an
    // empty last action, which fails the check. One bad entry discards the whole list.
    for (size_t at = 0; valid && at <= text.size();) {
        size_t end = std::min(text.find(',', at), text.size());
        std::string action = text.substr(at, end - at);
        size_t digits = action.find_first_of("0123456789");
        // An action is at most 16 characters: one or more letters, lowercase or "L", followed by
        // digits up to the end. A new milestone name with other characters would make the stored
        // list invalid at the next start.
        valid = action.size() <= 16 && digits > 0 && digits != std::string::npos &&
                action.find_first_not_of("abcdefghijklmnopqrstuvwxyzL") == digits &&
                action.find_first_not_of("0123456789", digits) == std::string::npos;
        actions.push_back(action);
        at = end + 1;
    }
    if (!valid) {
        Debug::LogWarning("[GameBehavior] stored \"" + std::string(PENDING_KEY) + "\" is not a list of milestones; dropped: " +
                          Debug::Excerpt(text));
        PlayerPrefs::DeleteKey(PENDING_KEY);
        PlayerPrefs::Save();
        return;
    }
    pending = std::move(actions);
}

void GameBehaviorMgr::SavePending()
{
    std::string text;
    for (const std::string& action : pending) text += (text.empty() ? "" : ",") + action;
    // An empty list removes the key, which LoadPending reads the same way as a list that was never
    // stored.
    if (text.empty()) PlayerPrefs::DeleteKey(PENDING_KEY);
    else PlayerPrefs::SetString(PENDING_KEY, text);
    PlayerPrefs::Save();
}

void GameBehaviorMgr::ReportPending()
{
    // The loop runs over a copy, because the callback below erases from pending when a report is
    // taken. Actions already in sending are skipped, so none is requested twice at the same time.
    for (const std::string& action : std::vector<std::string>(pending)) {
        if (std::find(sending.begin(), sending.end(), action) != sending.end()) continue;
        sending.push_back(action);
        // Taken off the list only once the service took it, so a failed one waits for the next check.
        StartRoutine(ReportAction(action, [this, action](bool took) {
            sending.erase(std::find(sending.begin(), sending.end(), action));
            if (!took) return;
            auto at = std::find(pending.begin(), pending.end(), action);
            if (at != pending.end()) pending.erase(at);
            SavePending();
        }));
    }
}

void GameBehaviorMgr::UserActiveReport()
{
    // ReportAction returns without calling its callback for other installs, so isBuyUser must be
    // tested before the in-flight flag is set; otherwise the flag would stay set.
    if (PlayerPrefs::GetInt(ACTIVE_KEY) == 1 || activeReportInFlight || !isBuyUser) return;
    activeReportInFlight = true;
    // Recorded once the service has taken the report, so a failed one is sent again next start.
    StartRoutine(ReportAction("active", [](bool took) {
        if (!took) return;
        PlayerPrefs::SetInt(ACTIVE_KEY, 1);
        PlayerPrefs::Save();
    }));
}

engine::Routine GameBehaviorMgr::GameTimeCounter()
{
    counting = true;
    gameTime = storedGameTime = PlayerPrefs::GetInt(GAME_TIME_KEY, 0);
    for (;;) {
        int t = gameTime;
        gameTime = t + 1;
        if (gameTime - storedGameTime >= GAME_TIME_SAVE_SECONDS) StoreGameTime();
        // t is the count before this second, so 59 completes the first minute and sends "time1",
        // 299 sends "time5" and 1799 sends "time30". Storing first means that a restart resumes at
        // 60 or later and does not reach the same mark again.
        if (OneOf(t, {59, 299, 599, 899, 1199, 1499, 1799})) {
            StoreGameTime();
            StartRoutine(ReportAction("time" + std::to_string((t + 1) / 60)));
        } else if (t + 1 > 1810) {
            break;
        }
        co_await engine::WaitSeconds(1.f);
    }
    StoreGameTime();
    counting = false;
}

void GameBehaviorMgr::StoreGameTime()
{
    if (gameTime == storedGameTime) return;
    PlayerPrefs::SetInt(GAME_TIME_KEY, gameTime);
    PlayerPrefs::Save();
    storedGameTime = gameTime;
}

void GameBehaviorMgr::Update()
{
    // Going to the background is the last moment a phone reliably gives us.
    if (engine::Application::isPaused && !wasPaused && counting) StoreGameTime();
    wasPaused = engine::Application::isPaused;
}

void GameBehaviorMgr::OnDestroy()
{
    if (counting) StoreGameTime();
    if (instance.Get() == this) instance = {};
}

void GameBehaviorMgr::LevelComplete(int levelNumber)
{
    // Nothing is counted before the player agreed and the counters were read.
    if (!initialised || behaviorData.level_num >= 10) return;
    ++behaviorData.level_num;
    SaveBehaviorData();
    // The cap of 10 applies to the number of completions counted, while the reported name uses the
    // level number passed in. Completing level 4 as the third completion raises level_num to 3 and
    // reports "L4"; level 3 is counted but not reported.
    if (OneOf(levelNumber, {1, 2, 4, 6, 8, 10})) Milestone("L" + std::to_string(levelNumber));
}

void GameBehaviorMgr::VideoComplete()
{
    if (behaviorData.video_num >= 5) return;
    ++behaviorData.video_num;
    SaveBehaviorData();
    // The name carries the new count, so the five counted videos give "show1" to "show5"; later
    // ones are ignored.
    Milestone("show" + std::to_string(behaviorData.video_num));
}

void GameBehaviorMgr::AdShow()
{
    if (behaviorData.screen_num >= 22) return;
    ++behaviorData.screen_num;
    SaveBehaviorData();
    // Only some counts are reported: the fourth impression sends "screen4", the fifth is just
    // counted. Counting stops at 22, the last reported value.
    if (OneOf(behaviorData.screen_num, {4, 6, 8, 10, 14, 18, 22}))
        Milestone("screen" + std::to_string(behaviorData.screen_num));
}

void GameBehaviorMgr::AdClick()
{
    if (behaviorData.click_num >= 5) return;
    ++behaviorData.click_num;
    SaveBehaviorData();
    Milestone("click" + std::to_string(behaviorData.click_num));
}

// Both parameters are taken by value because the routine is suspended during the request and
// outlives the caller's variables. onDone runs only if a request was made; for other installs the
// routine ends without calling it.
engine::Routine GameBehaviorMgr::ReportAction(std::string action, std::function<void(bool took)> onDone)
{
    if (!isBuyUser) {
        Debug::Log("[GameBehavior] Not a buy user, skip reporting");
        co_return;
    }
    // Both "imei" and "oaid" carry the random id from GenerateUUID, not an identifier read from
    // the device.
    std::string address = actionUrl() + "?" +
                          engine::Http::Query({{"pkg", packageName}, {"imei", userUUID}, {"oaid", userUUID},
                                               {"action", action}, {"APPID", appId}});
    Debug::Log("[GameBehavior] Request URL: " + address);
    engine::HttpResponse response = co_await engine::Http::Get(address);
    // Cleared before the result is looked at, so that a failed activation report does not block a
    // later attempt.
    if (action == "active") activeReportInFlight = false;
    if (response.Failed()) {
        if (!engine::Http::NoteUnreachable(response, address))
            Debug::LogError("[GameBehavior] Request Failed:\nURL: " + address + "\nAction: " + action +
                            "\nError: " + response.error);
        if (onDone) onDone(false);
        co_return;
    }
    Debug::Log("[GameBehavior] Request Success:\nURL: " + address + "\nAction: " + action +
               "\nResponse: " + Debug::Excerpt(response.body));
    if (onDone) onDone(true);
}

} // namespace QZR
