/*
 * Keeps preferences in a table in memory, to which reads and writes are passed straight through.
 */
#include "platform/MemoryPreferenceStore.h"

namespace engine {

bool MemoryPreferenceStore::hasKey(std::string_view key) const {
    return table_.has(key);
}

std::int32_t MemoryPreferenceStore::getInt(std::string_view key, std::int32_t defaultValue) const {
    return table_.getInt(key, defaultValue);
}

std::string MemoryPreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    return table_.getString(key, defaultValue);
}

void MemoryPreferenceStore::setInt(std::string_view key, std::int32_t value) {
    table_.set(key, value);
}

void MemoryPreferenceStore::setString(std::string_view key, std::string_view value) {
    // A string_view does not own its characters, so the table is handed a string of its own.
    table_.set(key, std::string(value));
}

void MemoryPreferenceStore::flush() {
    // Counts explicit calls alone; tick leaves the number unchanged.
    ++flushCount_;
}

void MemoryPreferenceStore::tick(double) {}  // nothing to commit: memory is all there is

}  // namespace engine
