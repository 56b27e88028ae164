#pragma once
// The enabled components of one type in creation order, kept by their OnEnable / OnDisable, so
// the renderer walks its few hundred renderers without searching the whole world.
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class EnabledList {
public:
    void Add(T* c)
    {
        auto at = std::lower_bound(items.begin(), items.end(), c, [](T* a, T* b) { return a->Serial() < b->Serial(); });
        if (at == items.end() || *at != c) items.insert(at, c);
    }
    void Remove(T* c)
    {
        auto at = std::lower_bound(items.begin(), items.end(), c, [](T* a, T* b) { return a->Serial() < b->Serial(); });
        if (at != items.end() && *at == c) items.erase(at);
    }
    const std::vector<T*>& Items() const { return items; }
    void Clear() { items.clear(); }

private:
    std::vector<T*> items;
};

} // namespace engine
