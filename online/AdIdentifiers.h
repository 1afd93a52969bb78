#pragma once
// The forms of the ad networks' identifiers, as the networks issue them. The values are deployment
// settings; only their shape is checked here, so that a mistyped settings file switches a network
// off at start-up instead of sending broken requests.
#include <string>
#include <string_view>
#include <vector>

namespace Tarnwick {

// The ADMOB network's fixed publisher prefix (11 characters).
inline constexpr std::string_view kAdmobPublisherPrefix = "ca-app-pub-";

// Prefix, 16-digit publisher number, '~', 10-digit app number: 38 characters.
bool IsAdmobAppId(std::string_view id);
// Prefix, 16-digit publisher number, '/', 10-digit unit number: 38 characters.
bool IsAdmobUnitId(std::string_view id);
// Seven decimal digits.
bool IsVantorGameId(std::string_view id);

// Collects the settings keys of a network whose identifiers are malformed, so that start-up reports
// them all in one short log line (keys only: the values stay out of the log).
class IdentifierCheck {
  public:
    void Require(bool wellFormed, std::string_view settingsKey);
    bool Passed() const { return badKeys_.empty(); }
    // "<network> adverts are off: malformed <key>, <key>"
    void ReportNetworkOff(std::string_view network) const;

  private:
    std::vector<std::string> badKeys_;
};

}  // namespace Tarnwick
