#pragma once
// The deployment settings (service addresses, access codes, advert identifiers, links, time-outs),
// read once at start-up from a JSON file written for each deployment.
//
// Values are addressed by dotted keys: {"leaderboard": {"address": "..."}} holds "leaderboard.address";
// array elements are addressed by index ("ads.placements.0"). A value is never logged: settings
// hold secrets. A getter whose key is absent, null or of another type returns its default; a type
// mismatch is logged, naming the key only. Every number is read with the range its reader accepts: a
// value outside it is refused (one logged line naming the key and the range) and the default used,
// so that no setting can lift a safety such as a time-out or a size limit.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Settings {
  public:
    Settings() = default;  // no settings: every getter returns its default

    // The settings in `text`, or nullopt with a message in `error` (which never quotes a value) when the
    // text is not JSON (a number beyond a double's range or nesting deeper than JsonReader::kMaxNesting
    // included), is not an object at the top, or names one dotted key twice.
    static std::optional<Settings> fromJson(std::string_view text, std::string& error);

    bool has(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view defaultValue) const;
    // A number in lowest..highest; integers convert.
    double getDouble(std::string_view key, double defaultValue, double lowest, double highest) const;
    // A whole number in lowest..highest.
    int getInt(std::string_view key, int defaultValue, int lowest, int highest) const;
    bool getBool(std::string_view key, bool defaultValue) const;

    using Value = std::variant<std::string, double, std::int64_t, bool>;

  private:
    friend class SettingsReader;

    const Value* find(std::string_view key) const;

    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace engine
