#pragma once
// A preference store that lives only as long as the process: the default for tests and headless runs.
#include "platform/storage/TablePreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public TablePreferenceStore {
  public:
    void flush() override;
    void commitAtEndOfFrame() override;
    void tick(double realSeconds) override;

    // How often flush() and commitAtEndOfFrame() were called: lets tests check the game's commits.
    int flushCount() const {
        std::lock_guard lock(mutex_);
        return flushCount_;
    }
    int endOfFrameCommitCount() const {
        std::lock_guard lock(mutex_);
        return endOfFrameCommitCount_;
    }

  private:
    int flushCount_ = 0;
    int endOfFrameCommitCount_ = 0;
};

}  // namespace engine
