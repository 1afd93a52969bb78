#include "platform/storage/MemoryPreferenceStore.h"

namespace engine {

void MemoryPreferenceStore::flush() {
    std::lock_guard lock(mutex_);
    ++flushCount_;
}

void MemoryPreferenceStore::commitAtEndOfFrame() {
    std::lock_guard lock(mutex_);
    ++endOfFrameCommitCount_;
}

void MemoryPreferenceStore::tick(double) {}  // nothing to commit: memory is all there is

}  // namespace engine
