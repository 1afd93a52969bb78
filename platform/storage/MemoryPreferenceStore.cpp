#include "platform/storage/MemoryPreferenceStore.h"

namespace engine {

void MemoryPreferenceStore::flush() {
    ++flushCount_;
}

void MemoryPreferenceStore::commitAtEndOfFrame() {
    ++endOfFrameCommitCount_;
}

void MemoryPreferenceStore::tick(double) {}  // nothing to commit: memory is all there is

}  // namespace engine
