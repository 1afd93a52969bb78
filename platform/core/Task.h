#pragma once
// Frame tasks: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Task CRMoving(float speed) {
//       while (...) { ...; co_await nextFrame(); }
//   }
//   startTask(CRMoving(70));   // runs to its first co_await at once
//
// Waits, and when the task resumes:
//   nextFrame()               the next frame's task phase (after every update())
//   nextPhysicsStep()         right after the next physics step
//   waitSeconds(s)            the first frame's task phase at which s seconds of scaled time have passed
//                             (s = 0 still waits for the next frame)
//   waitRealSeconds(s)        the same in real time, untouched by the time scale
//   endOfFrame()              after the current frame has been drawn
//   waitUntilDone(operation)  the first frame's task phase at which the operation reports done
// Tasks resume in the order they were started. A task ends when it returns, or when its owner is
// disabled or destroyed; a task that disables its own owner runs on to its next co_await and ends there.
// Coroutine frames come from a size-class free list, so a running game allocates nothing per task
// once the lists are warm.
#include "platform/core/Coroutine.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace engine {

class AsyncOperation;
class TaskScheduler;

enum class WaitKind : std::uint8_t {
    None,
    NextFrame,
    PhysicsStep,
    ScaledSeconds,
    RealSeconds,
    EndOfFrame,
    Async
};

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0.0;
    std::shared_ptr<AsyncOperation> operation;
};

class Task {
  public:
    struct promise_type {
        TaskScheduler* scheduler = nullptr;
        WaitRequest wait;

        Task get_return_object() { return Task{CoroutineHandle<promise_type>::from_promise(*this)}; }
        SuspendAlways initial_suspend() noexcept { return {}; }
        SuspendAlways final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception();

        static void* operator new(std::size_t size);
        static void operator delete(void* pointer, std::size_t size) noexcept;
    };
    using Handle = CoroutineHandle<promise_type>;

    Task() = default;
    explicit Task(Handle handle) : handle_(handle) {}
    Task(Task&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Task& operator=(Task&& other) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    // Hands the coroutine over to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// The awaitable that every wait function returns.
struct Wait {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle handle) noexcept { handle.promise().wait = std::move(request); }
    void await_resume() const noexcept {}
};

inline Wait nextFrame() {
    return {{WaitKind::NextFrame, 0.0, nullptr}};
}
inline Wait nextPhysicsStep() {
    return {{WaitKind::PhysicsStep, 0.0, nullptr}};
}
inline Wait waitSeconds(double seconds) {
    return {{WaitKind::ScaledSeconds, seconds, nullptr}};
}
inline Wait waitRealSeconds(double seconds) {
    return {{WaitKind::RealSeconds, seconds, nullptr}};
}
inline Wait endOfFrame() {
    return {{WaitKind::EndOfFrame, 0.0, nullptr}};
}
Wait waitUntilDone(std::shared_ptr<AsyncOperation> operation);

// Identifies a started task; stays valid (and reports not running) after the task ended.
struct TaskHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

}  // namespace engine
