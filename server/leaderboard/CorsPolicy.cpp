/*
 * Reduces the configured origin to one lower-case string and compares a request's Origin with it
 * byte for byte. forOrigin() checks the text and builds the policy; the two header functions
 * append to the caller's list. An OPTIONS reply needs both, since addPreflightHeaders() leaves
 * Access-Control-Allow-Origin to addHeaders().
 */
#include "leaderboard/CorsPolicy.h"

#include "leaderboard/StoreAddress.h"

#include <algorithm>
#include <cctype>

namespace leaderboard {

namespace {

constexpr std::string_view kMaxAgeSeconds = "86400";

bool isHostCharacter(char c) {
    // The cast matters: std::isalnum is undefined for a negative char.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-';
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A host name or IPv4 address, and a port if any. (IPv6 literals are left out: a browser build is
// served from a named host.)
bool isValidAuthority(std::string_view authority) {
    std::string host(authority);
    int port = 0;
    if (authority.find(':') != std::string_view::npos && !splitHostPort(authority, host, port, 1))
        return false;
    // This also refuses paths and wildcards: '/' and '*' are not host characters.
    return !host.empty() && std::all_of(host.begin(), host.end(), isHostCharacter);
}

}  // namespace

std::optional<CorsPolicy> CorsPolicy::forOrigin(std::string_view origin, std::string& error) {
    const std::string lower = lowerCase(origin);
    const std::size_t schemeEnd = lower.find("://");
    const std::string_view scheme = std::string_view(lower).substr(0, schemeEnd);
    // Without "://", substr(0, npos) gives the whole text, so a bare "http" would pass as a scheme
    // but for the npos test.
    const bool knownScheme = schemeEnd != std::string::npos && (scheme == "http" || scheme == "https");
    const std::string_view authority = knownScheme ? std::string_view(lower).substr(schemeEnd + 3) : "";
    if (!knownScheme || authority.empty() || !isValidAuthority(authority)) {
        error = "an origin is http://HOST or https://HOST[:PORT], with no path";
        return std::nullopt;
    }
    CorsPolicy policy;
    policy.origin_ = lower;
    return policy;
}

bool CorsPolicy::allows(std::string_view requestOrigin) const {
    // The empty test keeps a request without an Origin from matching a policy that has none.
    return !origin_.empty() && requestOrigin == origin_;
}

void CorsPolicy::addHeaders(std::string_view requestOrigin, Headers& headers) const {
    if (origin_.empty()) return;
    headers.emplace_back("Vary", "Origin");
    if (allows(requestOrigin)) headers.emplace_back("Access-Control-Allow-Origin", origin_);
}

void CorsPolicy::addPreflightHeaders(std::string_view requestOrigin, Headers& headers) const {
    if (!allows(requestOrigin)) return;
    headers.emplace_back("Access-Control-Allow-Methods", "GET");
    headers.emplace_back("Access-Control-Max-Age", std::string(kMaxAgeSeconds));
}

}  // namespace leaderboard
