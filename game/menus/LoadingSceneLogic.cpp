/*
 * Start takes the target index from PlayerPrefs, checks it and hands it to LoadSceneAsync, which
 * updates the bar frame by frame and releases the scene once it is loaded. A load that cannot
 * begin or fails goes to BackToMenu, which runs the same routine for the menu scene. A failing
 * menu is not tried again, so the fallback cannot loop.
 */
#include "game/menus/LoadingSceneLogic.h"

#include "engine/content/AsyncOperation.h"
#include "engine/content/Fields.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/prefs/PlayerPrefs.h"

#include <cmath>

using namespace engine;

void LoadingSceneLogic::Reflect(Fields& f)
{
    f("loadingScreenUIParent", loadingScreenUIParent);
    f("progressBar", progressBar);
    f("progressText", progressText);
    f("statusText", statusText);
}

void LoadingSceneLogic::SetStatus(const char* text)
{
    if (statusText) statusText->text = text;
}

void LoadingSceneLogic::ShowProgress(float p)
{
    if (progressBar) progressBar->SetValue(p);
    // Rounded to the nearest whole percent: 0.456 shows as 46%.
    if (progressText) progressText->text = std::to_string(int(std::lround(p * 100.f))) + "%";
}

void LoadingSceneLogic::Start()
{
    // Every scene starts at normal speed, whatever panel slowed the one that was left.
    Time::timeScale = 1.f;
    if (loadingScreenUIParent) loadingScreenUIParent->SetActive(true);
    else Debug::LogWarning("LoadingSceneLogic: the loading screen's root is not assigned");
    if (!PlayerPrefs::HasKey("TargetSceneForLoading")) {
        Debug::LogError("LoadingSceneLogic: key TargetSceneForLoading not found; the target scene cannot be determined");
        SetStatus("错误：无法确定目标场景！");
        return;
    }
    int index = PlayerPrefs::GetInt("TargetSceneForLoading");
    // The request counts once. It is deleted and saved before the range check, so an invalid index
    // does not come back the next time this scene starts.
    PlayerPrefs::DeleteKey("TargetSceneForLoading");
    PlayerPrefs::Save();
    if (index < 0 || index >= SceneManager::sceneCountInBuildSettings()) {
        Debug::LogError("LoadingSceneLogic: invalid scene index " + std::to_string(index));
        SetStatus("错误：无效场景索引！");
        return;
    }
    StartRoutine(LoadSceneAsync(index));
}

Routine LoadingSceneLogic::LoadSceneAsync(int sceneIndex)
{
    SetStatus("加载中...");
    ShowProgress(0.f);
    // Leaves a frame for the status text and the empty bar to appear before loading begins.
    co_await NextFrame();
    std::shared_ptr<AsyncOperation> op = SceneManager::LoadSceneAsync(sceneIndex);
    if (!op) {
        BackToMenu(sceneIndex);
        co_return;
    }
    // Holds the loaded scene back until the loop below has set the full bar and the final status.
    op->allowSceneActivation = false;
    while (!op->isDone) {
        // A held-back scene reports 0.9 once it is fully loaded.
        float p = Mathf::Clamp01(op->progress / 0.9f);
        // A progress of 0.45 fills half the bar, and 0.9 fills it completely.
        ShowProgress(p);
        if (op->progress >= 0.9f) {
            if (p >= 1.f) SetStatus("加载完成！即将进入场景...");
            // Permission alone does not end the loop; it keeps yielding frames until isDone is
            // set.
            op->allowSceneActivation = true;
            co_await NextFrame();
            co_await NextFrame();
        } else {
            co_await NextFrame();
        }
    }
    // A failure is looked at only after the loop, so a failed load has to set isDone too.
    if (op->failed) BackToMenu(sceneIndex);
}

void LoadingSceneLogic::BackToMenu(int failedIndex)
{
    std::string path = SceneManager::ScenePathByBuildIndex(failedIndex);
    std::string which = "scene " + std::to_string(failedIndex) + (path.empty() ? "" : " (\"" + path + "\")");
    if (failedIndex == MENU_SCENE_INDEX) {
        Debug::LogError("LoadingSceneLogic: " + which + " cannot be loaded, and it is the menu: staying here");
        return;
    }
    Debug::LogError("LoadingSceneLogic: " + which + " cannot be loaded; back to the menu");
    StartRoutine(LoadSceneAsync(MENU_SCENE_INDEX));
}
