#include "platform/storage/PreferenceTable.h"

namespace engine {

const PreferenceTable::Value* PreferenceTable::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t PreferenceTable::getInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* value = find(key);
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    return number ? *number : defaultValue;
}

std::string PreferenceTable::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

std::string_view PreferenceTable::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        it = values_.emplace(std::string(key), std::move(value)).first;
    } else {
        it->second = std::move(value);
    }
    return it->first;
}

}  // namespace engine
