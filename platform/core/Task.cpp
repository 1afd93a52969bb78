#include "platform/core/Task.h"

#include "platform/base/Assert.h"
#include "platform/base/AsyncOperation.h"
#include "platform/base/Log.h"

#include <array>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <new>

namespace engine {

namespace {

// Coroutine frames of a game are a handful of sizes; keeping freed frames per 64-byte class makes
// starting a task allocation-free once a class has frames enough. A class gets its frames a slab at a
// time, so that a level whose effects run more tasks at once than ever before still allocates nothing
// in play: the first task of a kind (built with the scene) brings room for the many that follow.
class FramePool {
  public:
    static constexpr std::size_t kClassBytes = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are pooled
    static constexpr std::size_t kFramesPerSlab = 32;

    void* allocate(std::size_t size) {
        const std::size_t cls = classOf(size);
        if (cls >= kClasses) return ::operator new(size);
        if (!free_[cls]) addSlab(cls);
        FreeNode* node = free_[cls];
        free_[cls] = node->next;
        return node;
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
        while (slabs_) {
            Slab* next = slabs_->next;
            ::operator delete(slabs_);
            slabs_ = next;
        }
    }

  private:
    struct FreeNode {
        FreeNode* next;
    };
    struct alignas(std::max_align_t) Slab {
        Slab* next;
    };
    static std::size_t classOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes - 1; }

    void addSlab(std::size_t cls) {
        const std::size_t frameBytes = (cls + 1) * kClassBytes;
        auto* slab = static_cast<Slab*>(::operator new(sizeof(Slab) + kFramesPerSlab * frameBytes));
        slab->next = slabs_;
        slabs_ = slab;
        auto* frames = reinterpret_cast<std::byte*>(slab + 1);
        for (std::size_t i = kFramesPerSlab; i-- > 0;) {
            auto* node = reinterpret_cast<FreeNode*>(frames + i * frameBytes);
            node->next = free_[cls];
            free_[cls] = node;
        }
    }
    bool isFree(std::size_t cls, const void* pointer) const {
        for (const FreeNode* node = free_[cls]; node; node = node->next) {
            if (node == pointer) return true;
        }
        return false;
    }
    std::array<FreeNode*, kClasses> free_{};
    Slab* slabs_ = nullptr;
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
