#pragma once
// The framework's scene loader: loads a scene in the background behind the advisory page, which
// stays up as the loading screen until the scene has taken over, and carries the framework root
// into it.
#include "engine/core/Component.h"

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

private:
    engine::Routine Loading();
    engine::RoutineHandle loading;
};

} // namespace QZR
