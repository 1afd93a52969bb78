#pragma once
// Runs the frame tasks of every component, in start order, in the phases of the frame loop.
#include "platform/core/Task.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class FrameClock;

class TaskScheduler {
  public:
    explicit TaskScheduler(const FrameClock& clock);
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    TaskHandle start(Component& owner, Task task);
    bool isRunning(TaskHandle handle) const;
    void stopAllOwnedBy(const Component& owner);

    void invoke(Component& owner, std::string_view name, double delaySeconds);
    void cancelInvokesOf(const Component& owner);

    // Frame phases, called by the loop.
    void afterPhysicsStep();
    void taskPhase();
    void endOfFramePhase();

    std::size_t runningCount() const;

  private:
    struct Entry {
        Task::Handle handle;
        Component* owner = nullptr;
        std::uint64_t id = 0;
        WaitKind kind = WaitKind::None;
        double until = 0.0;       // ScaledSeconds / RealSeconds
        std::uint64_t setAt = 0;  // frame, physics step or end-of-frame count at which the wait began
        std::shared_ptr<AsyncOperation> operation;
        bool cancelled = false;
        bool running = false;  // resumed and not yet suspended again
    };
    struct PendingInvoke {
        Component* owner = nullptr;
        std::string name;
        double until = 0.0;
        bool cancelled = false;
    };

    void resume(std::size_t index);
    void recordWait(Entry& entry);
    bool isDue(const Entry& entry, WaitKind phase) const;
    void runPhase(WaitKind phaseKind);
    void destroyEntry(Entry& entry);
    void compact();
    void fireDueInvokes();

    const FrameClock& clock_;
    std::vector<Entry> entries_;
    std::vector<PendingInvoke> invokes_;
    std::uint64_t nextId_ = 1;
    std::uint64_t endOfFrameCount_ = 0;
    int phaseDepth_ = 0;
    bool needsCompaction_ = false;
};

}  // namespace engine
