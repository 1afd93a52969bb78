/*
 * Stores preference values that are either a 32-bit integer or a string, and reads them back by
 * key. Both typed getters go through find() and give the caller's default when the key is absent
 * or the value does not suit. getInt() also accepts a stored string that spells a number, while
 * getString() does not turn a stored integer into text.
 */
#include "platform/storage/PreferenceTable.h"

#include <charconv>
#include <optional>

namespace engine {

namespace {

// The 32-bit whole number a text plainly is ("1234", "-5", "+7"), if it is one.
std::optional<std::int32_t> wholeNumberIn(std::string_view text) {
    // from_chars takes a leading minus but no plus, so the plus is cut here; the inner check keeps
    // "+-5" from being read as -5.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Parsing must use up the whole text, so "12a" and "12 " are refused; 2147483648 fails as out
    // of range.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return number;
}

}  // namespace

const PreferenceTable::Value* PreferenceTable::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::int32_t PreferenceTable::getInt(std::string_view key, std::int32_t defaultValue) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    if (const auto* number = std::get_if<std::int32_t>(value)) return *number;
    return wholeNumberIn(std::get<std::string>(*value)).value_or(defaultValue);
}

std::string PreferenceTable::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = find(key);
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    return text ? *text : std::string(defaultValue);
}

// Overwriting leaves the stored key untouched, so views returned by earlier calls still point at
// it.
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
