/*
 * Turns a JSON document into a flat map from dotted key to scalar and answers typed lookups on it.
 * fromJson parses the text and walks it depth first through SettingsReader, which fills the map or
 * stops at the first repeated key. The getters share one lookup, find, and return the caller's
 * default for an absent key without a word; a value of the wrong type or out of range also leaves
 * a log line.
 */
#include "platform/base/Settings.h"

#include "platform/base/JsonReader.h"
#include "platform/base/Log.h"

#include <cmath>
#include <limits>

namespace engine {

// Flattens a parsed document into dotted keys.
class SettingsReader {
  public:
    explicit SettingsReader(Settings& settings) : settings_(settings) {}

    bool add(const std::string& key, const nlohmann::json& node, std::string& error) {
        // Objects and arrays get no entry of their own: with "ads.placements.0" present,
        // has("ads") is still false, and an empty object or array leaves no trace.
        if (node.is_object() || node.is_array()) return addChildren(key, node, error);
        if (node.is_null()) return true;
        // emplace refuses a key already present. Two spellings can meet here: {"a.b": 1, "a":
        // {"b": 2}} reaches "a.b" both ways.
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
            // key() throws on an array's iterator, so array elements are named by a running index
            // instead.
            const std::string name = node.is_object() ? it.key() : std::to_string(index);
            if (!add(key.empty() ? name : key + "." + name, *it, error)) return false;
        }
        return true;
    }

    static Settings::Value scalar(const nlohmann::json& node) {
        if (node.is_boolean()) return node.get<bool>();
        // is_number_integer() is true of unsigned numbers too, so they are kept out here;
        // otherwise one above the int64 maximum would be converted before the check below could
        // catch it.
        if (node.is_number_integer() && !node.is_number_unsigned()) return node.get<std::int64_t>();
        if (node.is_number_unsigned()) {
            const auto value = node.get<std::uint64_t>();
            // 9223372036854775807 stays an integer; 9223372036854775808 no longer fits and becomes
            // a double, which may round it.
            if (value <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) return std::int64_t(value);
            return double(value);
        }
        if (node.is_number()) return node.get<double>();
        // Only a string can be left: add has already dealt with objects, arrays and nulls.
        return node.get<std::string>();
    }

    Settings& settings_;
};

namespace {

void reportMismatch(std::string_view key, std::string_view wantedType) {
    log::warning("Settings: '" + std::string(key) + "' is not " + std::string(wantedType) +
                 "; using the default");
}

void reportOutOfRange(std::string_view key, double lowest, double highest) {
    log::error("Settings: '" + std::string(key) + "' must be from " + JsonReader::range(lowest, highest) +
               "; using the default");
}

// A bool is not taken for a number, so true read through getDouble or getInt is a mismatch.
// Integers beyond 2^53 may be rounded.
std::optional<double> asNumber(const Settings::Value& value) {
    if (const auto* number = std::get_if<double>(&value)) return *number;
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
    return std::nullopt;
}

}  // namespace

std::optional<Settings> Settings::fromJson(std::string_view text, std::string& error) {
    JsonReader json("settings");
    const std::optional<nlohmann::json> document = json.parse(text);
    if (!document) {
        error = json.error();
        return std::nullopt;
    }
    if (!document->is_object()) {
        error = "settings: the top level must be an object";
        return std::nullopt;
    }
    Settings settings;
    // On a repeated key the half-filled settings are dropped, so a caller gets all of the document
    // or nothing.
    if (!SettingsReader(settings).add("", *document, error)) return std::nullopt;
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

double Settings::getDouble(std::string_view key, double defaultValue, double lowest, double highest) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    const std::optional<double> number = asNumber(*value);
    if (!number) {
        reportMismatch(key, "a number");
        return defaultValue;
    }
    if (*number >= lowest && *number <= highest) return *number;
    reportOutOfRange(key, lowest, highest);
    return defaultValue;
}

int Settings::getInt(std::string_view key, int defaultValue, int lowest, int highest) const {
    const Value* value = find(key);
    if (!value) return defaultValue;
    const std::optional<double> number = asNumber(*value);
    // A double without a fraction passes: 3.0 reads as 3, while 3.5 is a mismatch.
    if (!number || *number != std::trunc(*number)) {
        reportMismatch(key, "a whole number");
        return defaultValue;
    }
    // The range test must come before the cast: converting a double that does not fit an int is
    // undefined behaviour.
    if (*number >= lowest && *number <= highest) return static_cast<int>(*number);
    reportOutOfRange(key, lowest, highest);
    return defaultValue;
}

bool Settings::getBool(std::string_view key, bool defaultValue) const {
    const Value* value = find(key);
    if (const auto* flag = value ? std::get_if<bool>(value) : nullptr) return *flag;
    if (value) reportMismatch(key, "true or false");
    return defaultValue;
}

}  // namespace engine
