#include "platform/base/Settings.h"

#include "platform/base/Log.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace engine {

// Flattens a parsed document into dotted keys.
class SettingsReader {
  public:
    explicit SettingsReader(Settings& settings) : settings_(settings) {}

    bool add(const std::string& key, const nlohmann::json& node, std::string& error) {
        if (node.is_object() || node.is_array()) return addChildren(key, node, error);
        if (node.is_null()) return true;
        if (!settings_.values_.emplace(key, scalar(node)).second) {
            error = "settings: the key '" + key + "' is given twice";
            return false;
        }
        return true;
    }

  private:
    bool addChildren(const std::string& key, const nlohmann::json& node, std::string& error) {
        std::size_t index = 0;
        for (auto it = node.begin(); it != node.end(); ++it, ++index) {
            const std::string name = node.is_object() ? it.key() : std::to_string(index);
            if (!add(key.empty() ? name : key + "." + name, *it, error)) return false;
        }
        return true;
    }

    static Settings::Value scalar(const nlohmann::json& node) {
        if (node.is_boolean()) return node.get<bool>();
        if (node.is_number_integer() && !node.is_number_unsigned()) return node.get<std::int64_t>();
        if (node.is_number_unsigned()) {
            const auto value = node.get<std::uint64_t>();
            if (value <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::int64_t(value);
            return double(value);
        }
        if (node.is_number()) return node.get<double>();
        return node.get<std::string>();
    }

    Settings& settings_;
};

namespace {

void reportMismatch(std::string_view key, std::string_view wantedType) {
    log::warning("Settings: '" + std::string(key) + "' is not " + std::string(wantedType) +
                 "; using the default");
}

std::optional<int> asInt(double value) {
    if (value != std::trunc(value) || value < std::numeric_limits<int>::min() ||
        value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

}  // namespace

std::optional<Settings> Settings::fromJson(std::string_view text, std::string& error) {
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library's own message can quote the text around the fault, which may be a secret.
        error = "settings: not valid JSON (at byte " + std::to_string(e.byte) + ")";
        return std::nullopt;
    }
    if (!document.is_object()) {
        error = "settings: the top level must be an object";
        return std::nullopt;
    }
    Settings settings;
    if (!SettingsReader(settings).add("", document, error)) return std::nullopt;
    return settings;
}

bool Settings::has(std::string_view key) const {
    return find(key) != nullptr;
}

const Settings::Value* Settings::find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::string Settings::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* value = find(key);
    if (const auto* text = value ? std::get_if<std::string>(value) : nullptr) return *text;
    if (value) reportMismatch(key, "a string");
    return std::string(defaultValue);
}

double Settings::getDouble(std::string_view key, double defaultValue) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    if (const auto* number = std::get_if<double>(value)) return *number;
    if (const auto* integer = std::get_if<std::int64_t>(value)) return static_cast<double>(*integer);
    reportMismatch(key, "a number");
    return defaultValue;
}

int Settings::getInt(std::string_view key, int defaultValue) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    std::optional<int> result;
    if (const auto* number = std::get_if<double>(value)) result = asInt(*number);
    if (const auto* integer = std::get_if<std::int64_t>(value)) result = asInt(static_cast<double>(*integer));
    if (result) return *result;
    reportMismatch(key, "a whole number within range");
    return defaultValue;
}

bool Settings::getBool(std::string_view key, bool defaultValue) const {
    const Value* value = find(key);
    if (const auto* flag = value ? std::get_if<bool>(value) : nullptr) return *flag;
    if (value) reportMismatch(key, "true or false");
    return defaultValue;
}

}  // namespace engine
