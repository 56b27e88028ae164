#pragma once
// Multicast callback. Handlers run synchronously in the order added; adding one twice runs it twice.
// A handler added with an owner component is dropped once that component is gone, so an event
// never calls a destroyed object. Adding or removing handlers while raising is safe: the raise
// visits the handlers present when it began, skipping those removed meanwhile.
#include "engine/core/Object.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
using MethodKey = std::array<unsigned char, 32>;
template <class M>
MethodKey KeyOf(M method)
{
    static_assert(sizeof(M) <= sizeof(MethodKey), "member function pointer too large");
    MethodKey k{};
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
}
bool ObjectAlive(ObjectId id);
void ReportHandlerException(const char* what);
} // namespace detail

template <class... Args>
class Event {
public:
    // A free handler (no owner): stays until removed by RemoveAll.
    void Add(std::function<void(Args...)> fn) { AddEntry({}, {}, false, std::move(fn)); }

    // A handler bound to an owner object; dropped when the owner is gone.
    template <class T>
    void Add(T* owner, void (T::*method)(Args...))
    {
        AddEntry(static_cast<const Object*>(owner)->Id(), detail::KeyOf(method), true,
                 [owner, method](Args... a) { (owner->*method)(a...); });
    }
    template <class T>
    void AddLambda(T* owner, std::function<void(Args...)> fn)
    {
        AddEntry(static_cast<const Object*>(owner)->Id(), {}, false, std::move(fn));
    }

    // Removes the last added entry of owner's method, if any.
    template <class T>
    void Remove(T* owner, void (T::*method)(Args...))
    {
        ObjectId id = static_cast<const Object*>(owner)->Id();
        auto key = detail::KeyOf(method);
        for (size_t i = handlers.size(); i-- > 0;) {
            auto& h = *handlers[i];
            if (!h.removed && h.hasKey && h.owner == id && h.key == key) {
                h.removed = true;
                handlers.erase(handlers.begin() + long(i));
                return;
            }
        }
    }
    // Removes every handler of an owner.
    void RemoveOwner(const Object* owner)
    {
        ObjectId id = owner->Id();
        for (auto& h : handlers)
            if (h->owner == id) h->removed = true;
        Compact();
    }
    void RemoveAll()
    {
        for (auto& h : handlers) h->removed = true;
        handlers.clear();
    }

    void Invoke(Args... args)
    {
        if (handlers.empty()) return;
        auto snapshot = handlers;
        bool anyDead = false;
        for (auto& h : snapshot) {
            if (h->removed) continue;
            if (h->owner.index != 0 && !detail::ObjectAlive(h->owner)) {
                h->removed = true;
                anyDead = true;
                continue;
            }
            h->fn(args...);
        }
        if (anyDead) Compact();
    }
    void operator()(Args... args) { Invoke(args...); }

    // Handlers whose owners still exist.
    size_t Count() const
    {
        size_t n = 0;
        for (auto& h : handlers)
            if (!h->removed && (h->owner.index == 0 || detail::ObjectAlive(h->owner))) ++n;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        ObjectId owner;
        detail::MethodKey key{};
        bool hasKey = false;
        bool removed = false;
        std::function<void(Args...)> fn;
    };
    void AddEntry(ObjectId owner, detail::MethodKey key, bool hasKey, std::function<void(Args...)> fn)
    {
        auto e = std::make_shared<Entry>();
        e->owner = owner;
        e->key = key;
        e->hasKey = hasKey;
        e->fn = std::move(fn);
        handlers.push_back(std::move(e));
    }
    void Compact()
    {
        handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [](auto& h) { return h->removed; }),
                       handlers.end());
    }
    std::vector<std::shared_ptr<Entry>> handlers;
};

} // namespace engine
