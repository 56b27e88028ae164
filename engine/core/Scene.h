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

    // The root objects in order, without any removed since the last call.
    std::vector<Transform*>& RootTransforms()
    {
        CloseGaps();
        return roots;
    }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool isLoaded = true;

private:
    friend class World;
    // Takes a root out by emptying its slot; the list closes up on the next RootTransforms(). The
    // search starts at the slot of the previous removal, so removing roots in order (or in reverse
    // order) costs the same for every root however many there are.
    void DetachRoot(const Transform* t);
    void CloseGaps();

    std::vector<Transform*> roots; // nullptr where a root was detached since the last CloseGaps
    size_t lastDetached = 0;
    bool hasGaps = false;
};

} // namespace engine
