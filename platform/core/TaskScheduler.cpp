/*
 * Owns the coroutine frames of started tasks and resumes each when its wait is over. A task runs
 * to its first wait inside start(); recordWait() then notes what it waits for, and later phases
 * ask isDue() and call resume(). Entries are addressed by index while tasks run, and a task may
 * start or stop others, so ended entries are only flagged until the outermost phase or start() has
 * finished and compact() removes them. Named delayed calls are kept in a separate list and fire
 * after the tasks of the task phase.
 */
#include "platform/core/TaskScheduler.h"

#include "platform/base/Assert.h"
#include "platform/base/AsyncOperation.h"
#include "platform/core/Component.h"
#include "platform/core/FrameClock.h"

#include <algorithm>

namespace engine {

namespace {
// Timed waits compare sums of frame times; this keeps 18 frames of 1/60 s equal to 0.3 s.
constexpr double kTimeTolerance = 1e-6;
}  // namespace

TaskScheduler::TaskScheduler(const FrameClock& clock) : clock_(clock) {
    entries_.reserve(256);
    invokes_.reserve(16);
}

TaskScheduler::~TaskScheduler() {
    for (Entry& entry : entries_) {
        if (entry.handle) entry.handle.destroy();
    }
}

TaskHandle TaskScheduler::start(Component& owner, Task task) {
    Task::Handle handle = task.release();
    // An empty task starts nothing and gives id 0, which converts to false.
    if (!handle) return {};
    Entry entry;
    entry.handle = handle;
    entry.owner = &owner;
    entry.id = nextId_++;
    handle.promise().scheduler = this;
    entries_.push_back(std::move(entry));
    const std::size_t index = entries_.size() - 1;
    const TaskHandle result{entries_[index].id};
    ++phaseDepth_;  // the first step may start or stop other tasks; keep indices stable meanwhile
    resume(index);
    --phaseDepth_;
    // When called from inside another task, the depth is still above zero and the outer phase or
    // start() compacts instead.
    if (phaseDepth_ == 0 && needsCompaction_) compact();
    return result;
}

// Ids begin at 1, so a default handle matches no entry.
bool TaskScheduler::isRunning(TaskHandle handle) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& entry) {
        return entry.id == handle.id && entry.handle && !entry.cancelled;
    });
}

void TaskScheduler::stopAllOwnedBy(const Component& owner) {
    for (Entry& entry : entries_) {
        if (entry.owner != &owner || entry.cancelled) continue;
        entry.cancelled = true;
        needsCompaction_ = true;
        // A task that is executing right now (it disabled its own owner) is destroyed when it suspends.
        if (!entry.running) destroyEntry(entry);
    }
    if (phaseDepth_ == 0 && needsCompaction_) compact();
}

// Fires in a task phase even with a delay of 0, never from within this call.
void TaskScheduler::invoke(Component& owner, std::string_view name, double delaySeconds) {
    invokes_.push_back({&owner, std::string(name), clock_.time() + delaySeconds, false});
}

// Only flags the calls, because fireDueInvokes() may be walking the list by index; it erases them
// at its end.
void TaskScheduler::cancelInvokesOf(const Component& owner) {
    for (PendingInvoke& pending : invokes_) {
        if (pending.owner == &owner) pending.cancelled = true;
    }
}

void TaskScheduler::resume(std::size_t index) {
    SPINSHOT_ASSERT(index < entries_.size() && entries_[index].handle && !entries_[index].running &&
                        !entries_[index].handle.done(),
                    "only a suspended task of this scheduler resumes");
    entries_[index].running = true;
    Task::Handle handle = entries_[index].handle;
    handle.resume();
    Entry& entry = entries_[index];  // the vector may have grown while the task ran
    entry.running = false;
    // Either the task returned, or its owner's tasks were stopped during this step; the latter
    // could not destroy a frame that was still executing.
    if (handle.done() || entry.cancelled) {
        entry.cancelled = true;
        destroyEntry(entry);
        needsCompaction_ = true;
        return;
    }
    recordWait(entry);
}

// Moves the wait out of the promise into the entry. Each kind notes the counter that isDue()
// compares later: frames, physics steps or end-of-frame phases.
void TaskScheduler::recordWait(Entry& entry) {
    WaitRequest& wait = entry.handle.promise().wait;
    entry.kind = wait.kind;
    entry.operation = std::move(wait.operation);
    switch (wait.kind) {
        case WaitKind::ScaledSeconds:
            // A wait of 0.3 s begun at time 2.0 is due from 2.3 on.
            entry.until = clock_.time() + wait.seconds;
            entry.setAt = clock_.frameCount();
            break;
        case WaitKind::RealSeconds:
            entry.until = clock_.realTime() + wait.seconds;
            entry.setAt = clock_.frameCount();
            break;
        case WaitKind::PhysicsStep:
            entry.setAt = clock_.physicsStepCount();
            break;
        case WaitKind::EndOfFrame:
            entry.setAt = endOfFrameCount_;
            break;
        default:
            entry.setAt = clock_.frameCount();
            break;
    }
    // Cleared so that a later suspension that sets no wait is not taken for a repeat of this one.
    wait = {};
}

bool TaskScheduler::isDue(const Entry& entry, WaitKind phase) const {
    if (entry.cancelled || !entry.handle || entry.running) return false;
    switch (entry.kind) {
        case WaitKind::PhysicsStep:
            return phase == WaitKind::PhysicsStep && clock_.physicsStepCount() > entry.setAt;
        case WaitKind::EndOfFrame:
            return phase == WaitKind::EndOfFrame && endOfFrameCount_ > entry.setAt;
        default:
            break;
    }
    // The frame count must have moved on, so a wait of 0 seconds or on a finished operation still
    // lasts until a later frame.
    if (phase != WaitKind::NextFrame || clock_.frameCount() <= entry.setAt) return false;
    switch (entry.kind) {
        case WaitKind::ScaledSeconds:
            return clock_.time() + kTimeTolerance >= entry.until;
        case WaitKind::RealSeconds:
            return clock_.realTime() + kTimeTolerance >= entry.until;
        case WaitKind::Async:
            return !entry.operation || entry.operation->isDone();
        default:
            return true;  // NextFrame, or a task that suspended without a wait
    }
}

void TaskScheduler::runPhase(WaitKind phaseKind) {
    ++phaseDepth_;
    const std::size_t count = entries_.size();  // tasks started now already ran their first step
    for (std::size_t i = 0; i < count; ++i) {
        // Tasks stopped earlier in this phase keep their slot, and isDue() skips them.
        if (isDue(entries_[i], phaseKind)) resume(i);
    }
    --phaseDepth_;
    SPINSHOT_ASSERT(phaseDepth_ >= 0, "every phase that ends had begun");
    if (phaseDepth_ == 0 && needsCompaction_) compact();
}

void TaskScheduler::afterPhysicsStep() {
    runPhase(WaitKind::PhysicsStep);
}

void TaskScheduler::taskPhase() {
    runPhase(WaitKind::NextFrame);
    fireDueInvokes();
}

void TaskScheduler::endOfFramePhase() {
    // Counted before the phase runs: a wait noted at 7 is due when the count becomes 8, while a
    // task that waits again during this phase notes 8 and rests until the next one.
    ++endOfFrameCount_;
    runPhase(WaitKind::EndOfFrame);
}

void TaskScheduler::fireDueInvokes() {
    // Calls added by the callbacks lie beyond this count and wait for the next task phase.
    const std::size_t count = invokes_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (invokes_[i].cancelled || clock_.time() + kTimeTolerance < invokes_[i].until) continue;
        invokes_[i].cancelled = true;
        Component* owner = invokes_[i].owner;
        // Copied because the callback may add calls and so reallocate the list that holds the
        // name.
        const std::string name = invokes_[i].name;
        owner->callByName(name);
    }
    std::erase_if(invokes_, [](const PendingInvoke& pending) { return pending.cancelled; });
}

void TaskScheduler::destroyEntry(Entry& entry) {
    if (entry.handle) entry.handle.destroy();
    // Emptying the handle makes a second call harmless and lets the other methods recognise an
    // ended task.
    entry.handle = {};
    entry.operation.reset();
}

void TaskScheduler::compact() {
    // A phase walks entries_ by index and a running task's step holds its own index.
    SPINSHOT_ASSERT(phaseDepth_ == 0, "tasks are compacted only outside every phase and task step");
    // Erasing keeps the order of the remaining entries, and with it the rule that tasks resume in
    // start order.
    std::erase_if(entries_, [](const Entry& entry) { return entry.cancelled || !entry.handle; });
    needsCompaction_ = false;
}

// Counts suspended tasks too, not just one that is executing; flagged entries awaiting compaction
// are left out.
std::size_t TaskScheduler::runningCount() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& entry) {
        return entry.handle && !entry.cancelled;
    }));
}

}  // namespace engine
