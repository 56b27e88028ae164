/*
 * Runs the object world: it creates, activates and destroys game objects and components, and Frame
 * moves them on together with scenes, coroutines and delayed calls. Callbacks can add or destroy
 * almost anything while a list is being walked, so the code stores ids and resolves them again,
 * empties slots instead of erasing them, and marks entries as done. EndOfFrame then frees what was
 * queued, carries out a requested scene switch and closes the lists. Timed work counts on
 * scaledClock, which Frame advances before any callback runs.
 */
#include "engine/core/World.h"

#include "engine/core/Screen.h"
#include "engine/core/WallClock.h"
#include "engine/core/Layers.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

// One started coroutine. The entry is held by pointer, so its address stays the same when the
// routine it drives starts others and the list grows. An owner with index 0 means the routine
// belongs to no component.
struct World::RoutineEntry {
    uint64_t id = 0;
    ObjectId owner;
    const Component* ownerPtr = nullptr;
    Routine::Handle root;
    bool finished = false;
    // True while the coroutine is being resumed; it keeps RunRoutines from resuming it again and
    // SweepRoutines from destroying its frame.
    bool running = false;
};

// One delayed call, kept until it has run, is cancelled or its owner is freed.
struct World::InvokeEntry {
    ObjectId owner;
    const Component* ownerPtr = nullptr;
    std::string name;
    double due = 0;
    // Frame of the request; the call runs in a later one, even with a delay of 0.
    long frame = 0;
    std::function<void()> fn;
    bool done = false;
};

World* World::instance = nullptr;

// Sums of frame steps drift by a few ulps; a wait of exactly N steps must end on the N-th.
constexpr double kTimeTolerance = 1e-7;

long CurrentFrame() { return Time::frameCount; }
double CurrentScaledTime() { return World::Get().ScaledClock(); }
double CurrentRealTime() { return Time::realtimeSinceStartup; }

namespace detail {
// An object queued by Destroy still counts as alive here until it is actually freed.
bool ObjectAlive(ObjectId id) { return ObjectTable::Get().Resolve(id) != nullptr; }
} // namespace detail

World& World::Get()
{
    if (!instance) instance = new World();
    return *instance;
}

// Roots in the persistent scene survive CreateScene, which unloads and replaces the active scene
// alone.
World::World()
{
    activeScene = std::make_unique<Scene>();
    activeScene->name = "Untitled";
    persistentScene = std::make_unique<Scene>();
    persistentScene->name = "DontDestroyOnLoad";
}

World::~World()
{
    // A coroutine handle does not own its frame, so frames still held are destroyed by hand.
    for (auto& e : routines)
        if (e->root) e->root.destroy();
    routines.clear();
}

void World::Reset()
{
    // The scenes are unloaded while instance is still set, because OnDestroy handlers may call Get
    // and must reach this world, not create a new one. A pending switch is dropped first, so it
    // cannot outlive the reset.
    if (instance) {
        World* w = instance;
        w->pendingSwitch.reset();
        w->UnloadScene(w->activeScene.get());
        w->UnloadScene(w->persistentScene.get());
        w->ProcessDestroyQueue();
        delete w;
        instance = nullptr;
    }
    ObjectTable::Get().Clear();
    Time::Reset();
    LayerMask::ResetToDefaults();
    Statics::ResetAll();
}

void World::ReportException(const Object* who, const char* what, const char* message)
{
    const char* type = "object";
    // A null object passes through the cast as null and is reported as "object".
    if (auto* c = dynamic_cast<const Component*>(who)) type = c->TypeName();
    Debug::LogError(std::string("Exception in ") + type + "." + what + ": " + message);
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(std::string name, Transform* parent)
{
    // The object table takes ownership; parents, scenes and component lists hold plain pointers.
    auto owned = std::make_unique<GameObject>();
    GameObject* go = static_cast<GameObject*>(ObjectTable::Get().Add(std::move(owned)));
    go->name = std::move(name);
    if (parent) {
        go->owningScene = parent->gameObject()->scene();
        go->xf.parent = parent;
        parent->children.push_back(&go->xf);
        // A child starts with its parent's effective state, so a component attached under an
        // inactive parent is not activated yet.
        go->activeHierarchyFlag = parent->gameObject()->activeInHierarchy();
    } else {
        go->owningScene = activeScene.get();
        activeScene->RootTransforms().push_back(&go->xf);
        go->activeHierarchyFlag = true;
    }
    return go;
}

Component* World::Attach(GameObject* go, std::unique_ptr<Component> c)
{
    Component* comp = static_cast<Component*>(ObjectTable::Get().Add(std::move(c)));
    comp->owner = go;
    go->components.push_back(comp);
    // Remembers the slot in components, so ForgetComponent can empty it without a search.
    comp->worldIndex = components.size();
    components.push_back(comp);
    pendingStart.push_back(comp->Id());
    // During construction activation waits for EndConstruction, so Awake runs when the whole group
    // has been attached.
    if (constructionDepth > 0) constructed.push_back(comp->Id());
    else if (go->activeInHierarchy()) Activate(comp);
    return comp;
}

// Brings a component to life in two steps: Awake once in its lifetime, then OnEnable each time it
// becomes enabled on an active object. Both flags are set before their callback, so a nested
// activation does not repeat it.
void World::Activate(Component* c)
{
    if (c->IsDestroyRequested()) return;
    if (!c->awoken) {
        c->awoken = true;
        SafeCall(c, "Awake", [&] { c->Awake(); });
    }
    // The conditions are read after Awake, which may have disabled the component or deactivated
    // its object.
    if (c->enabledFlag && !c->enabledCalled && c->owner->activeInHierarchy() && ObjectTable::Get().Resolve(c->Id())) {
        c->enabledCalled = true;
        SafeCall(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void World::Deactivate(Component* c)
{
    // OnDisable is paired with an earlier OnEnable; a component that was not enabled gets neither.
    if (c->enabledCalled) {
        c->enabledCalled = false;
        SafeCall(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::EndConstruction()
{
    // Constructions nest: going from depth 2 to 1 activates nothing, and the outermost end
    // activates everything collected.
    if (--constructionDepth > 0) return;
    // The list is moved out because an Awake may construct further objects. Ids are resolved one
    // by one, since an earlier callback may have destroyed a later component.
    auto added = std::move(constructed);
    constructed.clear();
    for (ObjectId id : added) {
        auto* c = static_cast<Component*>(ObjectTable::Get().Resolve(id));
        if (c && c->owner && c->owner->activeInHierarchy()) Activate(c);
    }
}

size_t World::ComponentCount() const
{
    // Slots emptied by ForgetComponent stay in the list until CompactComponents, so they are not
    // counted.
    size_t n = 0;
    for (auto* c : components)
        if (c) ++n;
    return n;
}

void World::Destroy(Object* obj, float delay)
{
    if (!obj) return;
    if (delay > 0.f) {
        // The id is stored, not the pointer, so an object that is gone by the due time is simply
        // passed over.
        delayedDestroys.push_back({obj->Id(), scaledClock + double(delay)});
        return;
    }
    // A repeated request, or one for a game object inside an already marked subtree, adds nothing
    // to the queue.
    if (obj->destroyRequested) return;
    obj->destroyRequested = true;
    destroyQueue.push_back(obj->Id());
    // The whole subtree gets no more callbacks from now on; it is freed at the end of the frame.
    if (auto* go = dynamic_cast<GameObject*>(obj)) MarkSubtree(go);
}

void World::MarkSubtree(GameObject* go)
{
    // Components need no mark of their own, as Live also looks at their owner.
    go->destroyRequested = true;
    for (Transform* c : go->xf.children) MarkSubtree(c->gameObject());
}

bool World::Live(const Component* c)
{
    return c && !c->IsDestroyRequested() && c->owner && !c->owner->IsDestroyRequested();
}

void World::ForgetComponent(Component* c)
{
    // Its routines and delayed calls go in the next sweep, which finds their owner gone.
    if (c->worldIndex < components.size() && components[c->worldIndex] == c) {
        // The slot is emptied, not erased: the update loops walk this list by index, and erasing
        // would shift the components after it.
        components[c->worldIndex] = nullptr;
        componentsDirty = true;
    }
    ObjectTable::Get().Free(c);
}

// Runs OnDisable, then OnDestroy, while the component is still attached, so both handlers can
// reach its object. A component that never awoke gets no OnDestroy.
void World::DestroyComponentNow(Component* c)
{
    Deactivate(c);
    if (c->awoken) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    if (GameObject* go = c->owner) {
        auto& list = go->components;
        list.erase(std::remove(list.begin(), list.end(), c), list.end());
    }
    ForgetComponent(c);
}

// Destroys the subtree from the leaves up. Each call takes its object out of the parent's child
// list before returning, which is what lets the loops over children end.
void World::DestroyTree(GameObject* go)
{
    go->destroyRequested = true;
    // Children first.
    while (!go->xf.children.empty()) {
        Transform* child = go->xf.children.back();
        DestroyTree(child->gameObject());
    }
    // A copy is walked because handlers may change the object's list. Every OnDisable of the
    // object comes before its first OnDestroy.
    auto comps = go->components;
    for (Component* c : comps) Deactivate(c);
    for (Component* c : comps)
        if (c->awoken) SafeCall(c, "OnDestroy", [&] { c->OnDestroy(); });
    // Handlers may have added children or components meanwhile; remove whatever the object holds now.
    while (!go->xf.children.empty()) DestroyTree(go->xf.children.back()->gameObject());
    while (!go->components.empty()) {
        Component* c = go->components.back();
        go->components.pop_back();
        c->owner = nullptr;
        ForgetComponent(c);
    }
    if (Transform* parent = go->xf.parent) {
        // Children go last first (above), so the search from the back ends at once.
        auto& siblings = parent->children;
        auto it = std::find(siblings.rbegin(), siblings.rend(), &go->xf);
        // Turns the reverse iterator into a forward one for the same element. With three siblings
        // and a match on the last, it is rbegin, its next has base end - 1, and that slot is
        // erased.
        if (it != siblings.rend()) siblings.erase(std::next(it).base());
    } else {
        // A root's slot is emptied instead, and the list closes up later.
        go->owningScene->DetachRoot(&go->xf);
    }
    go->xf.parent = nullptr;
    // Freed last, once no parent or scene list points to it.
    ObjectTable::Get().Free(go);
}

// Bypasses the queue: the handlers run and the memory is freed before this returns.
void World::DestroyImmediate(Object* obj)
{
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj)) DestroyTree(go);
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponentNow(c);
}

void World::ProcessDestroyQueue()
{
    // OnDestroy handlers may queue more objects, so this repeats until a pass adds none. Ids whose
    // object already went with its parent resolve to null and are skipped.
    while (!destroyQueue.empty()) {
        auto queue = std::move(destroyQueue);
        destroyQueue.clear();
        for (ObjectId id : queue)
            if (Object* o = ObjectTable::Get().Resolve(id)) DestroyImmediate(o);
    }
}

void World::DontDestroyOnLoad(GameObject* go)
{
    if (!go) return;
    Transform* root = go->transform()->root();
    GameObject* r = root->gameObject();
    // A second call for the same tree stops here, so its root is not listed twice.
    if (r->scene() == persistentScene.get()) return;
    auto& list = r->scene()->RootTransforms();
    list.erase(std::remove(list.begin(), list.end(), root), list.end());
    persistentScene->RootTransforms().push_back(root);
    // The scene pointer must change in the whole tree: UnloadScene and root removal go by it.
    r->SetSceneRecursive(persistentScene.get());
}

// Depth-first search, parent before children and siblings in order. An inactive object hides its
// whole subtree.
static GameObject* FindIn(Transform* t, const std::function<bool(GameObject*)>& pred)
{
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return nullptr;
    if (!go->IsDestroyRequested() && pred(go)) return go;
    for (Transform* c : t->Children())
        if (GameObject* f = FindIn(c, pred)) return f;
    return nullptr;
}

// The same walk as FindIn, but it goes on after a match and so returns hierarchy order.
static void CollectIn(Transform* t, const std::function<bool(GameObject*)>& pred, std::vector<GameObject*>& out)
{
    GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    if (!go->IsDestroyRequested() && pred(go)) out.push_back(go);
    for (Transform* c : t->Children()) CollectIn(c, pred, out);
}

GameObject* World::Find(std::string_view name)
{
    auto pred = [&](GameObject* g) { return g->name == name; };
    // The active scene is searched first, so on equal names its object wins over a persistent one.
    for (Scene* s : {activeScene.get(), persistentScene.get()})
        for (Transform* t : s->RootTransforms())
            if (GameObject* f = FindIn(t, pred)) return f;
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag)
{
    auto pred = [&](GameObject* g) { return g->tag == tag; };
    for (Scene* s : {activeScene.get(), persistentScene.get()})
        for (Transform* t : s->RootTransforms())
            if (GameObject* f = FindIn(t, pred)) return f;
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag)
{
    std::vector<GameObject*> out;
    auto pred = [&](GameObject* g) { return g->tag == tag; };
    // Matches of the active scene come before persistent ones.
    for (Scene* s : {activeScene.get(), persistentScene.get()})
        for (Transform* t : s->RootTransforms()) CollectIn(t, pred, out);
    return out;
}

// ---------------------------------------------------------------- scenes

void World::UnloadScene(Scene* s)
{
    // Last root first. A root that an earlier OnDestroy destroyed, re-parented or moved to another
    // scene is no longer this scene's to remove.
    std::vector<ObjectId> roots;
    // Ids are collected first, because destroying roots changes the scene's list and handlers may
    // free other roots.
    for (Transform* t : s->RootTransforms()) roots.push_back(t->gameObject()->Id());
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
        auto* go = static_cast<GameObject*>(ObjectTable::Get().Resolve(*it));
        if (go && go->owningScene == s && !go->xf.parent) DestroyTree(go);
    }
}

Scene* World::CreateScene(std::string name, int buildIndex)
{
    UnloadScene(activeScene.get());
    // Queued objects go while the old scene still exists, since removing a root reaches it through
    // owningScene.
    ProcessDestroyQueue();
    activeScene = std::make_unique<Scene>();
    activeScene->name = std::move(name);
    activeScene->buildIndex = buildIndex;
    return activeScene.get();
}

void World::RequestSceneSwitch(std::string name, int buildIndex, std::function<void()> populate)
{
    // Only stored here, so the caller's scene stays intact until EndOfFrame. A later request
    // replaces one still waiting.
    pendingSwitch = std::make_unique<PendingSwitch>(PendingSwitch{std::move(name), buildIndex, std::move(populate)});
}

// ---------------------------------------------------------------- systems

void World::AddSystem(System* s)
{
    // The pointer is not owned; a system has to be removed before it is deleted.
    systems.push_back(s);
    // The stable sort keeps systems of equal priority in the order they were added.
    std::stable_sort(systems.begin(), systems.end(), [](System* a, System* b) { return a->Priority() > b->Priority(); });
}

void World::RemoveSystem(System* s) { systems.erase(std::remove(systems.begin(), systems.end(), s), systems.end()); }

void World::ForEachSystem(const std::function<void(System*)>& fn)
{
    // A system may add or remove systems while it runs (a button press that starts a scene load):
    // the list of this pass is fixed, and one removed meanwhile is not called any more.
    std::vector<System*> pass = systems;
    for (System* s : pass)
        if (std::find(systems.begin(), systems.end(), s) != systems.end()) fn(s);
}

// ---------------------------------------------------------------- routines

RoutineHandle World::StartRoutine(Component* owner, Routine routine)
{
    if (!routine.Valid()) return {};
    auto e = std::make_unique<RoutineEntry>();
    e->id = nextRoutineId++;
    e->owner = owner ? owner->Id() : ObjectId{};
    e->ownerPtr = owner;
    e->root = routine.Release();
    // Driving the routine may start others and reallocate the list, but the entry itself does not
    // move.
    RoutineEntry* raw = e.get();
    routines.push_back(std::move(e));
    // The coroutine runs at once, up to its first unmet wait, before the caller gets the handle.
    DriveRoutine(*raw);
    return {raw->id};
}

// Follows the chain of child waits to the deepest unfinished coroutine, the one to resume. When a
// child is done the walk stops at its parent, which then continues.
static Routine::Handle Innermost(Routine::Handle h)
{
    while (h.promise().wait.kind == WaitState::Kind::Child) {
        auto c = h.promise().wait.child;
        if (!c || c.done()) break;
        h = Routine::Handle::from_address(c.address());
    }
    return h;
}

static bool IsReady(WaitState& w)
{
    using K = WaitState::Kind;
    switch (w.kind) {
    case K::Ready: return true;
    // Timed waits also need a newer frame: one set in frame 10 is met in frame 11 at the earliest,
    // even if its time is already up.
    case K::Seconds: return Time::frameCount > w.frame && CurrentScaledTime() + kTimeTolerance >= w.until;
    case K::Realtime: return Time::frameCount > w.frame && CurrentRealTime() + kTimeTolerance >= w.until;
    case K::NextFrame: return Time::frameCount > w.frame;
    case K::Until: return Time::frameCount > w.frame && (!w.pred || w.pred());
    // Flags and finished children need no newer frame, so the routine can go on within the same
    // one.
    case K::Flag: return w.flag == nullptr || w.flag->load();
    case K::Child: return !w.child || w.child.done();
    }
    return true;
}

// Resumes the innermost coroutine for as long as its wait is met, so one call can pass several
// waits. It returns at the first unmet wait, at the end of the root or on an exception.
void World::DriveRoutine(RoutineEntry& e)
{
    while (!e.finished) {
        Object* owner = ObjectTable::Get().Resolve(e.owner);
        // With its owner marked for destruction the routine just stands still; the sweep removes
        // it once the owner is freed.
        if (e.owner.index != 0 && (!owner || !Live(static_cast<Component*>(owner)))) return;
        Routine::Handle h = Innermost(e.root);
        bool ready = false;
        // The check can run a caller's predicate; if that throws, the routine ends.
        if (!SafeCall(e.ownerPtr, "routine", [&] { ready = IsReady(h.promise().wait); })) {
            e.finished = true;
            return;
        }
        if (!ready) return;
        // Cleared before resuming, so a wait found afterwards was set by this run.
        h.promise().wait = WaitState{};
        e.running = true;
        h.resume();
        e.running = false;
        if (h.promise().error) {
            try {
                // Rethrown to sort it by type: a dead reference ends the routine quietly, anything
                // else is reported. An error in a child ends the whole routine and is not passed
                // to its parent coroutine.
                std::rethrow_exception(h.promise().error);
            } catch (const DeadReferenceError&) {
            } catch (const std::exception& ex) {
                // The routine may have destroyed its own owner, so the pointer is used only if the
                // id still resolves.
                ReportException(e.ownerPtr && ObjectTable::Get().Resolve(e.owner) ? e.ownerPtr : nullptr, "routine", ex.what());
            } catch (...) {
                ReportException(nullptr, "routine", "unknown exception");
            }
            e.finished = true;
            return;
        }
        // A finished child does not end the routine; the next pass of the loop picks its parent.
        if (h.done() && h == e.root) {
            e.finished = true;
            return;
        }
        if (!h.done()) {
            // An unknown awaiter that set no wait: treat it as waiting for the next frame.
            Routine::Handle inner = Innermost(e.root);
            auto& w = inner.promise().wait;
            if (w.kind == WaitState::Kind::Ready && !inner.done()) {
                w.kind = WaitState::Kind::NextFrame;
                w.frame = Time::frameCount;
            }
        }
    }
}

void World::StopRoutine(RoutineHandle handle)
{
    if (!handle) return;
    // Marking is enough: a routine that stops itself runs on to its next suspension, and its frame
    // is destroyed by a later sweep.
    for (auto& e : routines)
        if (e->id == handle.id) e->finished = true;
}

void World::StopRoutinesOf(const Component* owner)
{
    ObjectId id = owner->Id();
    for (auto& e : routines)
        if (e->owner == id) e->finished = true;
}

// An owner that is marked but not yet freed still counts as present here.
bool World::RoutineOver(const RoutineEntry& e)
{
    return e.finished || (e.owner.index != 0 && !ObjectTable::Get().Resolve(e.owner));
}

bool World::IsRoutineRunning(RoutineHandle handle) const
{
    for (auto& e : routines)
        if (e->id == handle.id) return !RoutineOver(*e);
    // Ids of routines already swept are no longer found and count as not running.
    return false;
}

size_t World::RoutineCount() const
{
    size_t n = 0;
    for (auto& e : routines)
        if (!RoutineOver(*e)) ++n;
    return n;
}

void World::SweepRoutines()
{
    // Frames are destroyed here, never while they run; those of destroyed owners go without resuming.
    std::vector<std::unique_ptr<RoutineEntry>> dead;
    // The partition is stable, so the surviving routines keep their order of resumption.
    auto it = std::stable_partition(routines.begin(), routines.end(),
                                    [](const auto& e) { return e->running || !RoutineOver(*e); });
    // Entries leave the list before their frames are destroyed, because destructors of a frame's
    // locals may start or stop routines.
    for (auto d = it; d != routines.end(); ++d) dead.push_back(std::move(*d));
    routines.erase(it, routines.end());
    for (auto& d : dead)
        if (d->root) {
            auto h = d->root;
            d->root = {};
            h.destroy();
        }
}

void World::RunRoutines()
{
    // Routines started during this pass have already run to their first wait in StartRoutine, so
    // they are left for the next frame.
    size_t n = routines.size();
    for (size_t i = 0; i < n && i < routines.size(); ++i) {
        RoutineEntry* e = routines[i].get();
        if (!e->finished && !e->running) DriveRoutine(*e);
    }
    SweepRoutines();
}

// ---------------------------------------------------------------- delayed calls

void World::Invoke(Component* owner, std::string name, float delay, std::function<void()> fn)
{
    auto e = std::make_unique<InvokeEntry>();
    e->owner = owner->Id();
    e->ownerPtr = owner;
    e->name = std::move(name);
    // Due in scaled time, so the call does not come closer while the game is paused or held.
    e->due = scaledClock + double(delay);
    e->frame = Time::frameCount;
    e->fn = std::move(fn);
    invokes.push_back(std::move(e));
}

void World::CancelInvoke(const Component* owner, std::string_view name, bool all)
{
    ObjectId id = owner->Id();
    // Entries are marked, not erased, so a call may cancel others while RunInvokes walks the list.
    for (auto& e : invokes)
        if (e->owner == id && (all || e->name == name)) e->done = true;
}

bool World::IsInvoking(const Component* owner, std::string_view name) const
{
    ObjectId id = owner->Id();
    for (auto& e : invokes)
        if (!e->done && e->owner == id && e->name == name) return true;
    return false;
}

void World::RunInvokes()
{
    // A call that schedules itself again is appended past n and waits for another frame.
    size_t n = invokes.size();
    for (size_t i = 0; i < n && i < invokes.size(); ++i) {
        InvokeEntry* e = invokes[i].get();
        if (e->done || Time::frameCount <= e->frame || scaledClock + kTimeTolerance < e->due) continue;
        // Marked before the call, so IsInvoking no longer counts it while it runs.
        e->done = true;
        Object* owner = ObjectTable::Get().Resolve(e->owner);
        // The call is dropped if the owner is being destroyed, but a disabled or inactive owner
        // still receives it.
        if (!owner || !Live(static_cast<Component*>(owner))) continue;
        auto fn = std::move(e->fn);
        SafeCall(owner, e->name.c_str(), fn);
    }
    SweepInvokes();
}

void World::SweepInvokes()
{
    // Calls of destroyed owners go here, in one pass, rather than one search per destroyed component.
    invokes.erase(std::remove_if(invokes.begin(), invokes.end(),
                                 [](auto& e) { return e->done || !ObjectTable::Get().Resolve(e->owner); }),
                  invokes.end());
}

// ---------------------------------------------------------------- frame

void World::CompactComponents()
{
    // Erasing shifts slots, so this belongs where no loop is walking components by index;
    // EndOfFrame calls it after the destructions.
    if (!componentsDirty) return;
    components.erase(std::remove(components.begin(), components.end(), nullptr), components.end());
    for (size_t i = 0; i < components.size(); ++i) components[i]->worldIndex = i;
    componentsDirty = false;
}

// Turns the frame's scaled step into whole fixed steps and carries the rest over. With a step of
// 0.02, a frame of 0.05 runs two and keeps 0.01; the next 0.05 makes 0.06 and runs three.
void World::RunFixedSteps()
{
    fixedAccumulator += double(Time::deltaTime);
    const double step = double(Time::fixedDeltaTime);
    // Without this a step of 0 would keep the loop below from ending.
    if (step <= 0) return;
    float frameDelta = Time::deltaTime;
    // The small tolerance keeps rounding from pushing a step that is just due into the next frame.
    while (fixedAccumulator + 1e-9 >= step) {
        fixedAccumulator -= step;
        Time::inFixedTimeStep = true;
        // Code inside the step reads the fixed step as deltaTime; the frame's own value is put
        // back after each step.
        Time::deltaTime = Time::fixedDeltaTime;
        Time::fixedTime += Time::fixedDeltaTime;
        size_t n = components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = components[i];
            // Starts run after the fixed steps, so a new component gets its first FixedUpdate in a
            // later frame than its Start.
            if (c && c->started && Live(c) && c->isActiveAndEnabled())
                SafeCall(c, "FixedUpdate", [&] { c->FixedUpdate(); });
        }
        ForEachSystem([](System* s) { s->FixedStep(Time::fixedDeltaTime); });
        Time::inFixedTimeStep = false;
        Time::deltaTime = frameDelta;
    }
}

void World::RunStarts()
{
    // Components added while this runs start in the same pass.
    std::vector<ObjectId> waiting;
    // The size is read again each time, and the id is copied out because Start may add components
    // and move the list.
    for (size_t i = 0; i < pendingStart.size(); ++i) {
        ObjectId id = pendingStart[i];
        auto* c = static_cast<Component*>(ObjectTable::Get().Resolve(id));
        if (!c || c->started) continue;
        if (!c->awoken || !c->isActiveAndEnabled() || !Live(c)) {
            // Inactive or disabled components stay pending for later frames; freed ones drop out
            // above.
            waiting.push_back(id);
            continue;
        }
        // Set before the call, so Start is not repeated even if it throws.
        c->started = true;
        SafeCall(c, "Start", [&] { c->Start(); });
    }
    pendingStart = std::move(waiting);
}

void World::RunUpdates()
{
    // Components added by an Update lie past n, and those destroyed meanwhile leave an empty slot,
    // so the indices hold throughout the pass.
    size_t n = components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && c->started && Live(c) && c->isActiveAndEnabled())
            SafeCall(c, "Update", [&] { c->Update(); });
    }
}

// Runs after updates, routines and delayed calls, so it sees the positions and states they left.
void World::RunLateUpdates()
{
    size_t n = components.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components[i];
        if (c && c->started && Live(c) && c->isActiveAndEnabled())
            SafeCall(c, "LateUpdate", [&] { c->LateUpdate(); });
    }
}

void World::EndOfFrame()
{
    ProcessDestroyQueue();
    if (pendingSwitch) {
        // Taken out first, so a switch requested while this one is carried out is kept for the end
        // of the next frame.
        auto sw = std::move(pendingSwitch);
        CreateScene(sw->name, sw->buildIndex);
        if (sw->populate) sw->populate();
        // Populating the scene may itself destroy objects; they go before the lists are compacted.
        ProcessDestroyQueue();
    }
    CompactComponents();
    activeScene->CloseGaps();
    persistentScene->CloseGaps();
    // Swept after the destructions, so routines and calls of owners freed this frame go with them.
    SweepRoutines();
    SweepInvokes();
    ForEachSystem([](System* s) { s->EndFrame(); });
}

void World::Frame(float realDt)
{
    if (realDt < 0) realDt = 0;
    Time::realtimeSinceStartup += double(realDt);
    WallClock::Advance(double(realDt)); // a clock set by a test runs at the frame loop's pace
    // After a stall of 1 second the real clock moves by 1, but the game by at most a third of a
    // second with the default cap.
    float capped = std::min(realDt, Time::maximumDeltaTime);
    Time::unscaledDeltaTime = capped;
    Time::unscaledTime += capped;
    float scale = Time::timeScale < 0 ? 0.f : Time::timeScale;
    // A covered app stands still (its real clock goes on).
    if (Application::isSuspended()) scale = 0.f;
    if (Time::holdRemaining > 0.f) {
        // A hold counts real time, and the frame that uses it up still stands still: 0.05 at
        // frames of 0.02 leaves 0.03, 0.01 and 0, so three frames are held.
        Time::holdRemaining = std::max(0.f, Time::holdRemaining - capped);
        scale = 0.f;
    }
    Time::deltaTime = capped * scale;
    // Summed in double, as small steps would get lost in a large float; Time::time is a rounded
    // copy.
    scaledClock += double(Time::deltaTime);
    Time::time = float(scaledClock);
    // Counted before any callback, so waits and calls requested in this frame carry its number.
    ++Time::frameCount;

    ForEachSystem([](System* s) { s->PollInput(); });
    RunFixedSteps();
    RunStarts();
    RunUpdates();
    RunRoutines();
    RunInvokes();
    if (!delayedDestroys.empty()) {
        // Moves the due entries to the back; they are copied and erased before Destroy is called.
        auto due = std::partition(delayedDestroys.begin(), delayedDestroys.end(),
                                  [&](const DelayedDestroy& d) { return d.due > scaledClock + kTimeTolerance; });
        std::vector<DelayedDestroy> now(due, delayedDestroys.end());
        delayedDestroys.erase(due, delayedDestroys.end());
        // Destroy without a delay just marks and queues, so these objects miss LateUpdate and are
        // freed in EndOfFrame.
        for (auto& d : now)
            if (Object* o = ObjectTable::Get().Resolve(d.id)) Destroy(o);
    }
    RunLateUpdates();
    ForEachSystem([](System* s) { s->Render(); });
    EndOfFrame();
}

} // namespace engine
