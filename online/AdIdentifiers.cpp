/*
 * Checks the shape of advert identifiers by length, prefix, separator and digits, and gathers the
 * settings keys of malformed ones. The check functions return plain booleans for Require to take
 * with a key; ReportNetworkOff joins the recorded keys into one warning.
 */
#include "online/AdIdentifiers.h"

#include "platform/base/Log.h"

#include <algorithm>

namespace Tarnwick {

namespace {

constexpr std::size_t kPublisherDigits = 16;
constexpr std::size_t kNumberDigits = 10;
constexpr std::size_t kVantorGameIdDigits = 7;

bool AllDigits(std::string_view text) {
    // True for empty text too, so both callers settle the length first.
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Prefix, publisher number, `separator`, app or unit number.
bool IsAdmobId(std::string_view id, char separator) {
    const std::size_t numberStart = kAdmobPublisherPrefix.size();
    const std::size_t separatorAt = numberStart + kPublisherDigits;
    // The exact length is tested first, which keeps the indexing below in range: 11 + 16 puts the
    // separator at 27, and 27 + 1 + 10 makes 38.
    if (id.size() != separatorAt + 1 + kNumberDigits) return false;
    return id.starts_with(kAdmobPublisherPrefix) && AllDigits(id.substr(numberStart, kPublisherDigits)) &&
           id[separatorAt] == separator && AllDigits(id.substr(separatorAt + 1));
}

}  // namespace

bool IsAdmobAppId(std::string_view id) {
    return IsAdmobId(id, '~');
}

bool IsAdmobUnitId(std::string_view id) {
    return IsAdmobId(id, '/');
}

bool IsVantorGameId(std::string_view id) {
    return id.size() == kVantorGameIdDigits && AllDigits(id);
}

void IdentifierCheck::Require(bool wellFormed, std::string_view settingsKey) {
    if (!wellFormed) badKeys_.emplace_back(settingsKey);
}

void IdentifierCheck::ReportNetworkOff(std::string_view network) const {
    std::string line = std::string(network) + " adverts are off: malformed ";
    for (std::size_t i = 0; i < badKeys_.size(); ++i) line += (i == 0 ? "" : ", ") + badKeys_[i];
    engine::log::warning(line);
}

}  // namespace Tarnwick
