#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   engine::Routine Blink() { co_await engine::WaitSeconds(0.5f); ... }
//   StartRoutine(Blink());
//
// A routine runs at once up to its first wait; later it is resumed only between frames, on the
// main thread. Awaiting another Routine runs it to its end first. Awaiters have user-declared
// constructors on purpose (g++ 12 mishandles aggregate awaiters with non-trivial members).
#include <atomic>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct WaitState {
    enum class Kind { Ready, Seconds, Realtime, NextFrame, Until, Flag, Child };
    Kind kind = Kind::Ready;
    double until = 0;          // Seconds: scaled time; Realtime: real time
    long frame = 0;            // frame in which the wait began; nothing resumes in that frame
    std::function<bool()> pred;
    const std::atomic<bool>* flag = nullptr;
    std::shared_ptr<void> keepAlive; // keeps what `flag` points into alive
    std::coroutine_handle<> child;
    bool (*childDone)(std::coroutine_handle<>) = nullptr;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(o.handle) { o.handle = {}; }
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = o.handle;
            o.handle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (handle) handle.destroy();
    }

    Handle Release()
    {
        Handle h = handle;
        handle = {};
        return h;
    }
    bool Valid() const { return bool(handle); }

    // Awaiting a routine: the child runs now, and the parent waits for its end.
    bool await_ready() const noexcept { return !handle || handle.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept
    {
        auto& w = parent.promise().wait;
        w = WaitState{};
        w.kind = WaitState::Kind::Child;
        w.child = handle;
        w.childDone = [](std::coroutine_handle<> h) { return h.done(); };
        return handle;
    }
    void await_resume() const
    {
        if (handle && handle.promise().error) std::rethrow_exception(handle.promise().error);
    }

private:
    Handle handle;
};

long CurrentFrame();
double CurrentScaledTime();
double CurrentRealTime();

// Resumes after `seconds` of scaled time (never in the frame it began).
class WaitSeconds {
public:
    explicit WaitSeconds(float seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = WaitState::Kind::Seconds;
        w.until = CurrentScaledTime() + double(seconds);
        w.frame = CurrentFrame();
    }
    void await_resume() const noexcept {}

private:
    float seconds;
};

// Resumes after `seconds` of real time, whatever the time scale.
class WaitRealtime {
public:
    explicit WaitRealtime(float seconds) : seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = WaitState::Kind::Realtime;
        w.until = CurrentRealTime() + double(seconds);
        w.frame = CurrentFrame();
    }
    void await_resume() const noexcept {}

private:
    float seconds;
};

// Resumes in the next frame.
class NextFrame {
public:
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const
    {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = WaitState::Kind::NextFrame;
        w.frame = CurrentFrame();
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which pred() is true.
class WaitUntil {
public:
    explicit WaitUntil(std::function<bool()> pred) : pred(std::move(pred)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h)
    {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = WaitState::Kind::Until;
        w.pred = std::move(pred);
        w.frame = CurrentFrame();
    }
    void await_resume() const noexcept {}

private:
    std::function<bool()> pred;
};

// Resumes once *flag is set (by any thread); the wait keeps `owner` alive.
class WaitFlag {
public:
    WaitFlag(const std::atomic<bool>* flag, std::shared_ptr<void> owner) : flag(flag), owner(std::move(owner)) {}
    bool await_ready() const noexcept { return flag->load(); }
    void await_suspend(Routine::Handle h)
    {
        auto& w = h.promise().wait;
        w = WaitState{};
        w.kind = WaitState::Kind::Flag;
        w.flag = flag;
        w.keepAlive = std::move(owner);
        w.frame = CurrentFrame();
    }
    void await_resume() const noexcept {}

private:
    const std::atomic<bool>* flag;
    std::shared_ptr<void> owner;
};

// Names a started routine; stopping a finished or unknown routine is harmless.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

} // namespace engine
