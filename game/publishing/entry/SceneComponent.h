#pragma once
// The framework's scene loader: loads a scene in the background behind the advisory page, which
// stays up as the loading screen until the scene has taken over, and carries the framework root
// into it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace QZR {

class SceneComponent : public engine::Component {
    ENGINE_COMPONENT(SceneComponent)
public:
    std::string sceneName;
    int sceneID = 1;
    bool IsID = true; // load by build index rather than by name

    void Reflect(engine::Fields& f) override;

    void LoadSceneAsync(int sceneID);
    void LoadSceneAsync(const std::string& sceneName);

    // What a load shows and carries, lent by the consent canvas of the framework root
    // (GameEntry::UI()): its advisory page, the loading screen, and the framework object carried
    // into the next scene. `canvas` is false when the root has no consent canvas.
    struct LoadingScreen {
        bool canvas = false;
        engine::Ref<engine::GameObject> page;
        engine::Ref<engine::GameObject> carried;
    };
    // Read afresh at each step of a load; the starter sets it (EntryStarter::Install), since the
    // canvas loads its scenes through this loader. Unset, a load goes as without a canvas.
    using LoadingScreenSource = LoadingScreen (*)();
    static void SetLoadingScreen(LoadingScreenSource source);

private:
    engine::Routine Loading();
    engine::RoutineHandle loading;
};

} // namespace QZR
