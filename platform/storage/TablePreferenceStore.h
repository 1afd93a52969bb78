#pragma once
// The part every preference store shares: reads and writes go to the in-memory table, so reads never
// touch the disk; a store that persists learns of each write through written(). Every access holds
// mutex_, so that a store may be flushed from another thread (a phone's lifecycle events arrive on one)
// while the game reads and writes; forEachEntry's visitor must not call back into the store.
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/PreferenceTable.h"

#include <mutex>

namespace engine {

class TablePreferenceStore : public PreferenceStore {
  public:
    bool hasKey(std::string_view key) const override {
        std::lock_guard lock(mutex_);
        return table_.has(key);
    }
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        std::lock_guard lock(mutex_);
        return table_.getInt(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue = "") const override {
        std::lock_guard lock(mutex_);
        return table_.getString(key, defaultValue);
    }
    void setInt(std::string_view key, std::int32_t value) override {
        std::lock_guard lock(mutex_);
        written(table_.set(key, value));
    }
    void setString(std::string_view key, std::string_view value) override {
        std::lock_guard lock(mutex_);
        written(table_.set(key, std::string(value)));
    }
    void forEachEntry(
        const std::function<void(std::string_view, const PreferenceValue&)>& visit) const override {
        std::lock_guard lock(mutex_);
        table_.forEach(visit);
    }

  protected:
    // Called with mutex_ held; `storedKey` is the table's own copy of the key, valid as long as the table.
    virtual void written(std::string_view /*storedKey*/) {}

    mutable std::mutex mutex_;
    PreferenceTable table_;
};

}  // namespace engine
