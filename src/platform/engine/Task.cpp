/*
 * Suspends coroutines: a co_awaited task is resumed on the spot, and whatever is still to be
 * waited for is recorded in the waiting coroutine's promise.
 */
#include "platform/engine/Task.h"

#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Brackle::Engine {

void Task::promise_type::unhandled_exception() {
    try {
        // Rethrown to recover its type; as nothing escapes, the coroutine still reaches
        // final_suspend and an awaiting parent sees a normal end.
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    } catch (...) {
        Logger::Get().Log(LogType::Exception, "Unknown exception in a coroutine");
    }
}

Task::ChildAwaiter Task::operator co_await() && { return ChildAwaiter{Release()}; }

bool Task::ChildAwaiter::await_ready() { return !child || child.promise().done; }

bool Task::ChildAwaiter::await_suspend(Handle parent) {
    auto& cp = child.promise();
    cp.parent = parent;
    cp.scheduled = true;
    child.resume();
    if (cp.done) {
        // The final awaiter suspends, so a finished frame does not free itself.
        child.destroy();
        child = {};
        return false;  // finished at once: the caller goes on without waiting
    }
    parent.promise().wait = WaitKind::Child;
    parent.promise().child = child;
    // Cleared so the destructor leaves the suspended child alive; the parent's promise now holds
    // its handle.
    child = {};
    return true;
}

Task::ChildAwaiter::~ChildAwaiter() {
    // Only a child that was never started is still ours here.
    if (child) child.destroy();
}

void Detail::WaitAwaiter::await_suspend(Task::Handle h) {
    auto& p = h.promise();
    p.wait = kind;
    switch (kind) {
        case WaitKind::NextFrame: p.until = Time::frameCount; break;
        // A deadline, not a duration: 0.5 asked at time 2.0 stores 2.5.
        case WaitKind::ScaledSeconds: p.until = double(Time::time) + value; break;
        case WaitKind::RealSeconds: p.until = Time::realtimeSinceStartup + value; break;
        case WaitKind::Until: p.predicate = std::move(predicate); break;
        default: break;
    }
}

}  // namespace Brackle::Engine
