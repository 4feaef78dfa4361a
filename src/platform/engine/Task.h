#pragma once
// C++20 coroutines on the main loop (Unity's coroutines):
//   Task Blink(Image* img) {
//       for (;;) { img->color.a = 0; co_await WaitForSeconds{0.5f}; img->color.a = 1; co_await NextFrame{}; }
//   }
//   component->StartCoroutine(Blink(img));
// Awaitables: NextFrame (yield return null: resumes in the next frame's task step),
// WaitForSeconds (scaled time), WaitForSecondsRealtime, WaitUntil{predicate} (checked once per
// frame), WaitForEndOfFrame (after the frame is drawn) and another Task (runs at once up to its
// first suspension; the caller resumes as soon as it has finished). A Task that is never
// started does nothing. An exception escaping a task is logged and ends that task.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace Brackle::Engine {

enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, Child, EndOfFrame };

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;
        std::function<bool()> predicate;
        Handle child{};
        Handle parent{};  // the task awaiting this one, when started by co_await
        bool done = false;
        bool scheduled = false;  // owned by the scheduler once started

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(Handle h) noexcept { h.promise().done = true; }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    explicit Task(Handle h) : handle(h) {}
    Task(Task&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle); }
    bool Done() const { return !handle || handle.promise().done; }
    Handle Release() { return std::exchange(handle, {}); }

    // co_await another task.
    struct ChildAwaiter {
        Handle child;
        ChildAwaiter(Handle h) : child(h) {}  // NOLINT
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        ~ChildAwaiter();
        bool await_ready();
        bool await_suspend(Handle parent);
        void await_resume() {}
    };
    ChildAwaiter operator co_await() &&;

private:
    void Reset() {
        if (handle) handle.destroy();
        handle = {};
    }
    Handle handle{};
};

namespace Detail {
struct WaitAwaiter {
    WaitKind kind;
    double value = 0;
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Task::Handle h);
    void await_resume() const {}
};
}  // namespace Detail

struct NextFrame {
    Detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame, 0, {}}; }
};
struct WaitForSeconds {
    float seconds;
    Detail::WaitAwaiter operator co_await() const { return {WaitKind::ScaledSeconds, seconds, {}}; }
};
struct WaitForSecondsRealtime {
    float seconds;
    Detail::WaitAwaiter operator co_await() const { return {WaitKind::RealSeconds, seconds, {}}; }
};
struct WaitUntil {
    std::function<bool()> predicate;
    Detail::WaitAwaiter operator co_await() const { return {WaitKind::Until, 0, predicate}; }
};
struct WaitWhile {
    std::function<bool()> predicate;
    Detail::WaitAwaiter operator co_await() const {
        auto p = predicate;
        return {WaitKind::Until, 0, [p] { return !p(); }};
    }
};
struct WaitForEndOfFrame {
    Detail::WaitAwaiter operator co_await() const { return {WaitKind::EndOfFrame, 0, {}}; }
};

}  // namespace Brackle::Engine
