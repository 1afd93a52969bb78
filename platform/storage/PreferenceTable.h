#pragma once
// The in-memory map behind every preference store: lookups by string_view without allocating.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>

namespace engine {

class PreferenceTable {
  public:
    using Value = std::variant<std::int32_t, std::string>;

    bool has(std::string_view key) const { return find(key) != nullptr; }
    const Value* find(std::string_view key) const;
    std::int32_t getInt(std::string_view key, std::int32_t defaultValue) const;
    std::string getString(std::string_view key, std::string_view defaultValue) const;

    // Stores the value and returns the table's own copy of the key, which stays valid as long as the
    // table (keys are never removed).
    std::string_view set(std::string_view key, Value value);

    template <class Visit>  // Visit(std::string_view key, const Value& value)
    void forEach(Visit&& visit) const {
        for (const auto& [key, value] : values_) visit(std::string_view(key), value);
    }

    std::size_t size() const { return values_.size(); }
    // Whether `key` is a view of the table's own copy of a key (as set() returns), not merely equal to one.
    bool ownsKey(std::string_view key) const {
        const auto it = values_.find(key);
        return it != values_.end() && it->first.data() == key.data();
    }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    std::unordered_map<std::string, Value, Hash, std::equal_to<>> values_;
};

}  // namespace engine
