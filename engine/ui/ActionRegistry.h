#pragma once
// Calls authored in content, such as a button's press running GameApp.TogglePause: each names a
// target object, a component type on it (or "GameObject") and a method registered here by name,
// with at most one fixed argument.
//
//   "onClick": [{"target": {"ref": "GameRoot"}, "component": "GameApp", "method": "TogglePause"},
//               {"target": {"ref": "Canvas/Pause"}, "component": "GameObject", "method": "SetActive", "bool": false}]
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <type_traits>
#include <string>
#include <vector>

namespace engine {

struct ActionCall {
    Ref<GameObject> target;   // none: the object that holds the list
    std::string component;    // type name, or "GameObject"
    std::string method;
    bool boolArg = false;
    int intArg = 0;
    float floatArg = 0.f;
    std::string stringArg;

    void Reflect(Fields& f)
    {
        f("target", target);
        f("component", component);
        f("method", method);
        f("bool", boolArg);
        f("int", intArg);
        f("float", floatArg);
        f("string", stringArg);
    }
};

class ActionRegistry {
public:
    // `target` is the GameObject or the component named by the call.
    using Fn = std::function<void(Object* target, const ActionCall& call)>;
    static void Register(std::string component, std::string method, Fn fn);

    template <class T>
    static void Register(const char* component, const char* method, void (T::*m)())
    {
        Register(component, method, [m](Object* o, const ActionCall&) { (static_cast<T*>(o)->*m)(); });
    }
    template <class T>
    static void Register(const char* component, const char* method, void (T::*m)(bool))
    {
        Register(component, method, [m](Object* o, const ActionCall& c) { (static_cast<T*>(o)->*m)(c.boolArg); });
    }
    template <class T>
    static void Register(const char* component, const char* method, void (T::*m)(int))
    {
        Register(component, method, [m](Object* o, const ActionCall& c) { (static_cast<T*>(o)->*m)(c.intArg); });
    }
    template <class T>
    static void Register(const char* component, const char* method, void (T::*m)(float))
    {
        Register(component, method, [m](Object* o, const ActionCall& c) { (static_cast<T*>(o)->*m)(c.floatArg); });
    }
    template <class T>
    static void Register(const char* component, const char* method, void (T::*m)(const std::string&))
    {
        Register(component, method, [m](Object* o, const ActionCall& c) { (static_cast<T*>(o)->*m)(c.stringArg); });
    }
    template <class T>
    static void Register(const char* component, const char* method, void (T::*m)(std::string_view))
    {
        Register(component, method, [m](Object* o, const ActionCall& c) { (static_cast<T*>(o)->*m)(c.stringArg); });
    }

    // Under the name the component's class body declares (ENGINE_COMPONENT), the name content
    // files call it by: Register("TogglePause", &GameApp::TogglePause).
    template <class T, class... A>
    static void Register(const char* method, void (T::*m)(A...))
    {
        static_assert(std::is_same_v<typename T::DeclaredType, T>, "the method's class body names its type: ENGINE_COMPONENT(T)");
        Register(T::StaticTypeName(), method, m);
    }

    static bool Has(std::string_view component, std::string_view method);
    // Runs the calls in order on behalf of `owner`; a missing target, component or method is
    // logged and skipped, an exception is logged and the next call still runs.
    static void Run(const std::vector<ActionCall>& calls, const Component* owner);
};

} // namespace engine
