/*
 * Passes text messages from the Android side to components in the world. PostMessage and
 * PostRecorded append to one queue under a lock; PollInput lets the side post first, then takes
 * the whole queue and hands each message to Deliver, which finds the object by name and runs the
 * matching component methods through ActionRegistry. While replaying, PostMessage drops its
 * message and only PostRecorded still fills the queue. A message that finds no taker is logged and
 * lost, not kept for a later frame.
 */
#include "engine/android/AndroidBridge.h"

#include "engine/android/backend/NoAndroidSide.h"
#include "engine/android/backend/SimulatedAndroidSide.h"
#include "engine/core/Debug.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/ActionRegistry.h"

namespace engine {

namespace {
StaticReset resetBridge([] { AndroidBridge::Get().Reset(); });
}

AndroidBridge& AndroidBridge::Get()
{
    static AndroidBridge bridge;
    return bridge;
}

AndroidBridge::AndroidBridge() : side(std::make_unique<NoAndroidSide>()) {}

// A null side becomes a NoAndroidSide, so Side() can dereference the pointer unchecked.
void AndroidBridge::Use(std::unique_ptr<AndroidSide> s) { side = s ? std::move(s) : std::make_unique<NoAndroidSide>(); }

bool AndroidBridge::UseSimulated(const std::string& configFile)
{
    auto peer = SimulatedAndroidSide::FromFile(configFile);
    if (!peer) {
        Debug::LogError("Android: running without an Android side");
        UseNone();
        return false;
    }
    Use(std::move(peer));
    return true;
}

void AndroidBridge::Reset()
{
    // The side first: one whose replies come from other threads stops them as it goes.
    UseNone();
    deliveryTap = nullptr;
    replaying = false;
    std::lock_guard lock(queueMutex);
    // Last, so that anything the old side posted while it was being destroyed is dropped too.
    queue.clear();
}

void AndroidBridge::PostMessage(std::string receiver, std::string method, std::string text)
{
    std::lock_guard lock(queueMutex);
    if (replaying) return;
    queue.push_back({std::move(receiver), std::move(method), std::move(text)});
}

void AndroidBridge::PostRecorded(std::string receiver, std::string method, std::string text)
{
    std::lock_guard lock(queueMutex);
    queue.push_back({std::move(receiver), std::move(method), std::move(text)});
}

size_t AndroidBridge::Pending() const
{
    std::lock_guard lock(queueMutex);
    return queue.size();
}

void AndroidBridge::PollInput()
{
    side->Poll(Time::realtimeSinceStartup, Time::frameCount);
    // Only what was queued before this delivery: a receiver that makes the side answer at once
    // gets that answer in a later frame.
    std::deque<Message> now;
    {
        // The lock covers only the swap: a receiver may call PostMessage during delivery, and the
        // mutex is not recursive.
        std::lock_guard lock(queueMutex);
        now.swap(queue);
    }
    for (const Message& m : now) Deliver(m);
}

void AndroidBridge::Deliver(const Message& m)
{
    // Before the lookup, so the tap also gets messages that are then dropped.
    if (deliveryTap) deliveryTap(m.receiver, m.method, m.text);
    GameObject* go = World::Get().Find(m.receiver);
    if (!go) {
        Debug::LogWarning("Android message for " + Debug::Excerpt(m.receiver + "." + m.method, 120) + " dropped: no such receiver object");
        return;
    }
    std::vector<ActionCall> calls;
    for (Component* c : go->Components()) {
        if (c->IsDestroyRequested() || !ActionRegistry::Has(c->TypeName(), m.method)) continue;
        // One call per type: a call reaches the first component of its type.
        bool seen = false;
        // With components of types A, B, A that all take the method, two calls are built: one for
        // A, one for B.
        for (auto& other : calls) seen = seen || other.component == c->TypeName();
        if (seen) continue;
        ActionCall call;
        call.target = go;
        call.component = c->TypeName();
        call.method = m.method;
        call.stringArg = m.text;
        calls.push_back(std::move(call));
    }
    if (calls.empty()) {
        Debug::LogWarning("Android message for " + Debug::Excerpt(m.receiver + "." + m.method, 120) + " dropped: no component takes it");
        return;
    }
    ActionRegistry::Run(calls, nullptr);
}

} // namespace engine
