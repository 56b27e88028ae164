#pragma once
// Reports the milestones of users acquired through bought traffic: the first activation, minutes
// of total play, completed levels, watched videos and native-ad impressions and clicks. At its
// first start it asks the reporting service whether this package is a bought-traffic package;
// only then does it report. Nothing is asked or sent before the player has agreed to the
// privacy terms. One persistent instance; later copies remove themselves.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/publishing/report/BehaviorData.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace QZR::AdFrame {
class AdParamScriptObject;
}

namespace QZR {

class GameBehaviorMgr : public engine::Component {
    ENGINE_COMPONENT(GameBehaviorMgr)
public:
    static engine::Ref<GameBehaviorMgr> Instance();

    std::string packageName;
    std::string appId;
    BehaviorData behaviorData;
    std::string userUUID;
    bool isBuyUser = false;
    std::shared_ptr<AdFrame::AdParamScriptObject> adParamScriptObject;

    static constexpr const char* UUID_KEY = "user_uuid";
    static constexpr const char* BEHAVIOR_DATA_KEY = "behavior_data";
    static constexpr const char* GAME_TIME_KEY = "game_time";
    static constexpr const char* ACTIVE_KEY = "is_active";
    static constexpr const char* IS_MAILAING_KEY = "ismailiang";
    // Milestones counted before the package check decided ("L1,show1", oldest first):
    // reported once a check says this is a bought-traffic install, dropped when it says not.
    static constexpr const char* PENDING_KEY = "behavior_pending";
    // Real seconds between package checks while none has been answered in this run.
    static constexpr float CHECK_RETRY_SECONDS = 60.f;
    static constexpr const char* CHARS = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr int UUID_LENGTH = 16;
    // Play time is kept in memory and stored this often (and when the game pauses or ends).
    static constexpr int GAME_TIME_SAVE_SECONDS = 30;

    // The reporting service: the package check at baseUrl, the reports at actionUrl.
    static std::string baseUrl();
    static std::string actionUrl();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Counts a completed level; L1, L2, L4, L6, L8 and L10 are reported.
    void LevelComplete(int levelNumber);
    void VideoComplete();
    void AdShow();
    void AdClick();
    // Sends one action report (bought-traffic users only); `onDone` runs with true when the
    // service took it, with false when the request failed.
    engine::Routine ReportAction(std::string action, std::function<void(bool took)> onDone = {});
    // Milestones counted but not yet taken by the service, oldest first.
    const std::vector<std::string>& PendingMilestones() const { return pending; }

    // 16 characters drawn uniformly from CHARS by the system's random source.
    static std::string GenerateUUID();
    // The play time counted so far, seconds (stored or not yet).
    int GameTime() const { return gameTime; }
    // Reads the stored counters ("behavior_data"); a text that is no counters record is logged
    // and the counters start again. Saves them back.
    void LoadBehaviorData();

private:
    engine::Routine Initialise();
    bool OnInit();
    void InitUUID();
    void SaveBehaviorData();
    void CheckIsBuyUser();
    engine::Routine CheckPackageConfig();
    void IndexRes();
    void UserActiveReport();
    engine::Routine GameTimeCounter();
    void StoreGameTime();
    // Reports `action` once the package check has decided; until then it is kept (stored).
    void Milestone(const std::string& action);
    void LoadPending();
    void SavePending();
    // After a check said yes: each kept milestone that is not on its way already.
    void ReportPending();
    void DropPending();

    bool initialised = false;
    int gameTime = 0;
    int storedGameTime = 0;
    bool counting = false;
    bool activeReportInFlight = false;
    bool wasPaused = false;
    bool decided = false; // "ismailiang" holds the service's answer
    std::vector<std::string> pending;
    std::vector<std::string> sending; // kept milestones whose report is on its way
};

} // namespace QZR
