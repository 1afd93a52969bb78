#pragma once
// The part every preference store shares: reads and writes go to the in-memory table, so reads never
// touch the disk; a store that persists learns of each write through written().
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/PreferenceTable.h"

namespace engine {

class TablePreferenceStore : public PreferenceStore {
  public:
    bool hasKey(std::string_view key) const override { return table_.has(key); }
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue = 0) const override {
        return table_.getInt(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue = "") const override {
        return table_.getString(key, defaultValue);
    }
    void setInt(std::string_view key, std::int32_t value) override { written(table_.set(key, value)); }
    void setString(std::string_view key, std::string_view value) override {
        written(table_.set(key, std::string(value)));
    }
    void forEachEntry(
        const std::function<void(std::string_view, const PreferenceValue&)>& visit) const override {
        table_.forEach(visit);
    }

  protected:
    // `storedKey` is the table's own copy of the key, valid as long as the table.
    virtual void written(std::string_view /*storedKey*/) {}

    PreferenceTable table_;
};

}  // namespace engine
