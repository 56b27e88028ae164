/*
 * Runs one scene load at a time behind the advisory page. Both LoadSceneAsync overloads record the
 * target in the component's fields, show the page and restart the Loading routine, which reads
 * those fields, keeps the carried object alive, waits for the load and hides the page. The page
 * and the carried object come from a static source function that is asked again at each step, so a
 * canvas that appears or goes away meanwhile is noticed.
 */
#include "game/publishing/entry/SceneComponent.h"

#include "engine/content/Fields.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"

namespace QZR {

namespace {
constinit SceneComponent::LoadingScreenSource loadingScreen = nullptr;

SceneComponent::LoadingScreen Screen() { return loadingScreen ? loadingScreen() : SceneComponent::LoadingScreen{}; }

// The advisory page of the framework's panels, or null (logged) when there is none.
engine::GameObject* AdvisePage()
{
    SceneComponent::LoadingScreen screen = Screen();
    if (!screen.canvas) {
        engine::Debug::LogError("SceneComponent: no UIComponent, the scene loads without the advisory page");
        return nullptr;
    }
    return screen.page.Get();
}
} // namespace

void SceneComponent::SetLoadingScreen(LoadingScreenSource source) { loadingScreen = source; }

void SceneComponent::Reflect(engine::Fields& f)
{
    f("sceneName", sceneName);
    f("sceneID", sceneID);
    f("IsID", IsID);
}

void SceneComponent::LoadSceneAsync(int id)
{
    IsID = true;
    sceneID = id;
    if (engine::GameObject* page = AdvisePage()) page->SetActive(true);
    // A load still being waited for is abandoned here; otherwise its routine would hide the page
    // while the newer load is still running.
    StopRoutine(loading);
    loading = StartRoutine(Loading());
}

void SceneComponent::LoadSceneAsync(const std::string& name)
{
    IsID = false;
    sceneName = name;
    if (engine::GameObject* page = AdvisePage()) page->SetActive(true);
    StopRoutine(loading);
    loading = StartRoutine(Loading());
}

engine::Routine SceneComponent::Loading()
{
    // This has to come before the load starts, because objects of the old scene are destroyed when
    // the new one replaces it.
    if (LoadingScreen screen = Screen(); screen.canvas && screen.carried) engine::DontDestroyOnLoad(screen.carried.Get());
    std::shared_ptr<engine::AsyncOperation> op =
        IsID ? engine::SceneManager::LoadSceneAsync(sceneID) : engine::SceneManager::LoadSceneAsync(sceneName);
    if (op) {
        auto done = [op] { return op->isDone; };
        co_await engine::WaitUntil(done);
    }
    // A scene that cannot load was logged by the scene manager; the page does not stay up over it.
    if (LoadingScreen screen = Screen(); screen.canvas && screen.page) screen.page->SetActive(false);
}

} // namespace QZR
