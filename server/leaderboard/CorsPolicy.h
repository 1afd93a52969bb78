#pragma once
// Cross-origin access for a browser build of the game served from one other origin (--cors-origin).
// With no origin configured the service sends no CORS headers and browsers keep other origins out.
//
// With one: a request whose Origin header is that origin gets Access-Control-Allow-Origin naming it;
// every reply says "Vary: Origin" so a cache keeps the two kinds of reply apart. The game's requests
// are simple GETs with no headers of their own, so browsers send them without a preflight; OPTIONS
// is answered anyway (allowing GET, for a day) for browsers and tools that ask first.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace leaderboard {

class CorsPolicy {
  public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    CorsPolicy() = default;  // no origin allowed

    // "http://host" or "https://host:port" (no path, no "*", no IPv6 literal); scheme and host compare
    // in lower case, as browsers send them. nullopt, with the reason in `error`, for any other text.
    static std::optional<CorsPolicy> forOrigin(std::string_view origin, std::string& error);

    bool allows(std::string_view requestOrigin) const;
    void addHeaders(std::string_view requestOrigin, Headers& headers) const;           // every reply
    void addPreflightHeaders(std::string_view requestOrigin, Headers& headers) const;  // OPTIONS

  private:
    std::string origin_;  // empty: none
};

}  // namespace leaderboard
