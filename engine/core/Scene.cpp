/*
 * Detaches roots by emptying their slots and compacts the list later, so a removal shifts nothing.
 * Until CloseGaps runs the list may hold nulls, which GetRootGameObjects skips.
 */
#include "engine/core/Scene.h"
#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

std::vector<GameObject*> Scene::GetRootGameObjects() const
{
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (Transform* t : roots)
        if (t) out.push_back(t->gameObject());
    return out;
}

void Scene::DetachRoot(const Transform* t)
{
    const size_t n = roots.size();
    // Clamped because users of the list from RootTransforms can shrink it below the remembered
    // slot.
    const size_t from = std::min(lastDetached, n);
    // Outwards from the last removal: after, before, after, ...
    for (size_t d = 0; d <= n; ++d) {
        // With five slots and a start at 2, the order is 2, 3, 1, 4, 0.
        const size_t after = from + d;
        if (after < n && roots[after] == t) {
            roots[after] = nullptr;
            lastDetached = after;
            hasGaps = true;
            return;
        }
        if (d > 0 && d <= from && roots[from - d] == t) {
            roots[from - d] = nullptr;
            lastDetached = from - d;
            hasGaps = true;
            return;
        }
    }
}

void Scene::CloseGaps()
{
    if (!hasGaps) return;
    roots.erase(std::remove(roots.begin(), roots.end(), nullptr), roots.end());
    hasGaps = false;
    lastDetached = 0;
}

} // namespace engine
