#pragma once
// The running engine: scenes, the component registry, routines, delayed calls and the frame loop.
//
// One frame: clock; input; fixed steps (FixedUpdate, physics); Start of new components; Update;
// due routines, delayed calls and delayed destructions; LateUpdate; render; end of frame
// (destructions, then a pending scene switch).
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/System.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class World {
public:
    // The running engine, made on first use.
    static World& Get();
    // Tears everything down and resets every registered static: a clean process state.
    static void Reset();

    Scene* ActiveScene() { return activeScene.get(); }
    Scene* PersistentScene() { return persistentScene.get(); }
    // Replaces the active scene at once (start-up and tests); objects marked to survive stay.
    Scene* CreateScene(std::string name, int buildIndex = -1);
    // At the end of this frame: unloads the active scene, makes a new one and runs `populate` in it.
    void RequestSceneSwitch(std::string name, int buildIndex, std::function<void()> populate);
    bool SceneSwitchPending() const { return bool(pendingSwitch); }

    // Marks for removal at the end of the frame, or after `delay` seconds of scaled time.
    void Destroy(Object* obj, float delay = 0.f);
    // Removes now, with OnDisable and OnDestroy (tests, tear-down).
    void DestroyImmediate(Object* obj);
    // Moves the object's whole tree (from its root) to the persistent scene, which scene switches keep.
    void DontDestroyOnLoad(GameObject* go);

    // Active objects only, in the active scene then the persistent one.
    GameObject* Find(std::string_view name);
    GameObject* FindWithTag(std::string_view tag);
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
    // Components in creation order, none marked for destruction; enabled ones on active objects
    // unless includeInactive.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false)
    {
        for (Component* c : components)
            if (c && !c->IsDestroyRequested() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false)
    {
        std::vector<T*> out;
        for (Component* c : components)
            if (c && !c->IsDestroyRequested() && (includeInactive || c->isActiveAndEnabled()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // While constructing (template instantiation), Awake and OnEnable wait until the outermost
    // construction ends, so they see every loaded field and object.
    void BeginConstruction() { ++constructionDepth; }
    void EndConstruction();

    // One frame of `realDt` seconds of real time.
    void Frame(float realDt);

    // Systems run by priority, highest first, equal ones in the order added; one added while a
    // system runs joins from the next pass, one removed is not called again.
    void AddSystem(System* s);
    void RemoveSystem(System* s);

    // Runs fn, logging an exception that escapes it instead of letting it end the frame.
    template <class F>
    bool SafeCall(const Object* who, const char* what, F&& fn)
    {
        try {
            fn();
            return true;
        } catch (const DeadReferenceError&) {
        } catch (const std::exception& e) {
            ReportException(who, what, e.what());
        } catch (...) {
            ReportException(who, what, "unknown exception");
        }
        return false;
    }
    void ReportException(const Object* who, const char* what, const char* message);

    // Routines and delayed calls (reached through Component).
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    size_t RoutineCount() const;
    void Invoke(Component* owner, std::string name, float delay, std::function<void()> fn);
    void CancelInvoke(const Component* owner, std::string_view name, bool all);
    bool IsInvoking(const Component* owner, std::string_view name) const;

    // Internal hooks for GameObject and Component.
    GameObject* NewObject(std::string name, Transform* parent);
    Component* Attach(GameObject* go, std::unique_ptr<Component> c);
    void Activate(Component* c);
    void Deactivate(Component* c);
    size_t ComponentCount() const;
    double ScaledClock() const { return scaledClock; }

    ~World();

private:
    World();
    struct RoutineEntry;
    struct InvokeEntry;
    struct DelayedDestroy {
        ObjectId id;
        double due;
    };

    void RunFixedSteps();
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunInvokes();
    void RunLateUpdates();
    void EndOfFrame();
    void DriveRoutine(RoutineEntry& e);
    void SweepRoutines();
    void SweepInvokes();
    // A routine that has ended or whose owner is gone.
    static bool RoutineOver(const RoutineEntry& e);
    void ProcessDestroyQueue();
    void DestroyTree(GameObject* go);
    void DestroyComponentNow(Component* c);
    // Takes a component out of the creation-order list and frees it.
    void ForgetComponent(Component* c);
    void UnloadScene(Scene* s);
    void CompactComponents();
    void MarkSubtree(GameObject* go);
    // Neither the component nor its object is marked for destruction.
    static bool Live(const Component* c);

    std::unique_ptr<Scene> activeScene;
    std::unique_ptr<Scene> persistentScene;
    std::vector<Component*> components; // creation order; nullptr where one was freed
    std::vector<ObjectId> pendingStart;
    std::vector<ObjectId> constructed; // components added during a construction
    std::vector<ObjectId> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<std::unique_ptr<RoutineEntry>> routines;
    std::vector<std::unique_ptr<InvokeEntry>> invokes;
    std::vector<System*> systems;
    void ForEachSystem(const std::function<void(System*)>& fn);
    struct PendingSwitch {
        std::string name;
        int buildIndex;
        std::function<void()> populate;
    };
    std::unique_ptr<PendingSwitch> pendingSwitch;
    int constructionDepth = 0;
    bool componentsDirty = false;
    uint64_t nextRoutineId = 1;
    double scaledClock = 0;
    double fixedAccumulator = 0;

    static World* instance;
};

// Shorthands for the common calls.
inline void Destroy(Object* obj, float delay = 0.f) { World::Get().Destroy(obj, delay); }
template <class T>
inline void Destroy(const Ref<T>& ref, float delay = 0.f)
{
    if (T* p = ref.Get()) World::Get().Destroy(p, delay);
}
inline void DontDestroyOnLoad(GameObject* go) { World::Get().DontDestroyOnLoad(go); }

} // namespace engine
