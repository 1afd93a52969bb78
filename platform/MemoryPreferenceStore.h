#pragma once
// A preference store that lives only as long as the process: the default for tests and headless runs.
#include "platform/PreferenceStore.h"
#include "platform/PreferenceTable.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
  public:
    bool hasKey(std::string_view key) const override;
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    std::string getString(std::string_view key, std::string_view defaultValue = "") const override;
    void setInt(std::string_view key, std::int32_t value) override;
    void setString(std::string_view key, std::string_view value) override;

    void flush() override;
    void tick(double realSeconds) override;
    void forEachEntry(
        const std::function<void(std::string_view, const PreferenceValue&)>& visit) const override {
        table_.forEach(visit);
    }

    // How often flush() was called: lets tests check the game's explicit flushes.
    int flushCount() const { return flushCount_; }

  private:
    PreferenceTable table_;
    int flushCount_ = 0;
};

}  // namespace engine
