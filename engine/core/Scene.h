#pragma once
// A loaded scene: its name, build index and root objects in order.
#include <string>
#include <vector>

namespace engine {

class Transform;
class GameObject;

class Scene {
public:
    std::string name;
    int buildIndex = -1;

    std::vector<Transform*>& RootTransforms() { return roots; }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool isLoaded = true;

private:
    std::vector<Transform*> roots;
};

} // namespace engine
