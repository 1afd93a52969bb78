#pragma once
// A preference store that lives only as long as the process: the default for tests and headless runs.
#include "platform/storage/TablePreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public TablePreferenceStore {
  public:
    void flush() override;
    void tick(double realSeconds) override;

    // How often flush() was called: lets tests check the game's explicit flushes.
    int flushCount() const { return flushCount_; }

  private:
    int flushCount_ = 0;
};

}  // namespace engine
