#include "platform/core/Task.h"

#include "platform/base/Assert.h"
#include "platform/base/AsyncOperation.h"
#include "platform/base/Log.h"

#include <array>
#include <cstdlib>
#include <exception>
#include <new>

namespace engine {

namespace {

// Coroutine frames of a game are a handful of sizes; keeping freed frames per 64-byte class makes
// starting a task allocation-free after the first few of each kind.
class FramePool {
  public:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled

    void* allocate(std::size_t size) {
        const std::size_t cls = classOf(size);
        if (cls >= kClasses) return ::operator new(size);
        if (FreeNode* node = free_[cls]) {
            free_[cls] = node->next;
            return node;
        }
        return ::operator new((cls + 1) * kClassBytes);
    }
    void release(void* pointer, std::size_t size) noexcept {
        const std::size_t cls = classOf(size);
        if (cls >= kClasses) {
            ::operator delete(pointer);
            return;
        }
        // A frame freed twice would be handed to two tasks at once.
        SPINSHOT_ASSERT(!isFree(cls, pointer), "a coroutine frame is released once");
        auto* node = static_cast<FreeNode*>(pointer);
        node->next = free_[cls];
        free_[cls] = node;
    }
    ~FramePool() {
        for (FreeNode*& head : free_) {
            while (head) {
                FreeNode* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }

  private:
    struct FreeNode {
        FreeNode* next;
    };
    static std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }
    bool isFree(std::size_t cls, const void* pointer) const {
        for (const FreeNode* node = free_[cls]; node; node = node->next) {
            if (node == pointer) return true;
        }
        return false;
    }
    std::array<FreeNode*, kClasses> free_{};
};

FramePool& framePool() {
    static FramePool pool;  // frame tasks run on the main loop only
    return pool;
}

}  // namespace

void* Task::promise_type::operator new(std::size_t size) {
    return framePool().allocate(size);
}

void Task::promise_type::operator delete(void* pointer, std::size_t size) noexcept {
    framePool().release(pointer, size);
}

void Task::promise_type::unhandled_exception() {
    // A frame task that throws is a programming error; stop loudly rather than run on half-done.
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        log::error(std::string("frame task threw: ") + error.what());
    } catch (...) {
        log::error("frame task threw an unknown exception");
    }
    std::abort();
}

Task& Task::operator=(Task&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        other.handle_ = {};
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

Wait waitUntilDone(std::shared_ptr<AsyncOperation> operation) {
    return {{WaitKind::Async, 0.0, std::move(operation)}};
}

}  // namespace engine
