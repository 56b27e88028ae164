#include "game/publishing/entry/SceneComponent.h"

#include "engine/content/Fields.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Debug.h"
#include "engine/core/World.h"
#include "game/publishing/consent/UIComponent.h"
#include "game/publishing/entry/GameEntry.h"

namespace QZR {

namespace {
// The advisory page of the framework's panels, or null (logged) when there is none.
engine::GameObject* AdvisePage()
{
    auto ui = GameEntry::UI();
    if (!ui) {
        engine::Debug::LogError("SceneComponent: no UIComponent, the scene loads without the advisory page");
        return nullptr;
    }
    return ui->pag_Advise.Get();
}
} // namespace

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
    if (auto ui = GameEntry::UI(); ui && ui->mysdk) engine::DontDestroyOnLoad(ui->mysdk.Get());
    std::shared_ptr<engine::AsyncOperation> op =
        IsID ? engine::SceneManager::LoadSceneAsync(sceneID) : engine::SceneManager::LoadSceneAsync(sceneName);
    if (op) {
        auto done = [op] { return op->isDone; };
        co_await engine::WaitUntil(done);
    }
    // A scene that cannot load was logged by the scene manager; the page does not stay up over it.
    if (auto ui = GameEntry::UI(); ui && ui->pag_Advise) ui->pag_Advise->SetActive(false);
}

} // namespace QZR
