/*
 * Turns the text that names a store into a StoreAddress and opens the store it describes. parse()
 * picks the kind by the scheme in front and checks the rest for that kind; text that fits none
 * gives one error message listing the accepted forms. open() then builds the matching ScoreStore,
 * so a malformed address is turned down before any file or connection is touched.
 */
#include "leaderboard/StoreAddress.h"

#include "leaderboard/RedisScoreStore.h"
#include "leaderboard/SqliteScoreStore.h"

#include <charconv>

namespace leaderboard {

namespace {

constexpr std::string_view kSqliteScheme = "sqlite:";
constexpr std::string_view kRedisScheme = "redis://";
constexpr std::string_view kSentinelScheme = "redis-sentinel://";

bool isMasterName(std::string_view name) {
    return !name.empty() && name.size() <= 64 &&
           name.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyz"
               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") == std::string_view::npos;
}

// "HOST:PORT,HOST:PORT/MASTER"
bool parseSentinels(std::string_view text, StoreAddress& address) {
    const std::size_t slash = text.rfind('/');
    if (slash == std::string_view::npos || !isMasterName(text.substr(slash + 1))) return false;
    address.master = std::string(text.substr(slash + 1));
    // For "a:1,b:2/m" the master is "m" and the list "a:1,b:2", which the loop takes apart into
    // two sentinels.
    std::string_view list = text.substr(0, slash);
    while (true) {
        const std::size_t comma = list.find(',');
        HostPort sentinel;
        // Without a comma, substr() takes all that is left. An empty entry, as after a trailing
        // comma, has no colon and fails the whole address.
        if (!splitHostPort(list.substr(0, comma), sentinel.host, sentinel.port, 1)) return false;
        address.sentinels.push_back(std::move(sentinel));
        if (comma == std::string_view::npos) return true;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

// Splits at the last colon, so that "[::1]:6379" gives host "::1" and port 6379, the brackets
// dropped. `host` and `port` are written only on success; `lowestPort` lets a caller decide
// whether port 0 is acceptable.
bool splitHostPort(std::string_view text, std::string& host, int& port, int lowestPort) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    std::string_view hostPart = text.substr(0, colon);
    const std::string_view portPart = text.substr(colon + 1);
    if (hostPart.size() > 2 && hostPart.front() == '[' && hostPart.back() == ']') {
        hostPart = hostPart.substr(1, hostPart.size() - 2);
    }
    int value = -1;
    const auto [end, error] = std::from_chars(portPart.data(), portPart.data() + portPart.size(), value);
    // from_chars stops at the first character that is no digit, so the end is compared too: "80x"
    // would otherwise pass as 80. A number too large for an int comes back as an error.
    if (portPart.empty() || error != std::errc() || end != portPart.data() + portPart.size()) return false;
    if (value < lowestPort || value > 65535) return false;
    host = std::string(hostPart);
    port = value;
    return true;
}

std::optional<StoreAddress> StoreAddress::parse(std::string_view text, std::string& error) {
    // Filled in step by step and dropped on failure, so sentinels read before a bad entry never
    // reach the caller.
    StoreAddress address;
    if (text.starts_with(kSqliteScheme) && text.size() > kSqliteScheme.size()) {
        address.kind = Kind::Sqlite;
        address.path = std::string(text.substr(kSqliteScheme.size()));
        return address;
    }
    if (text.starts_with(kRedisScheme) &&
        splitHostPort(text.substr(kRedisScheme.size()), address.host, address.port, 1)) {
        address.kind = Kind::Redis;
        return address;
    }
    if (text.starts_with(kSentinelScheme) && parseSentinels(text.substr(kSentinelScheme.size()), address)) {
        address.kind = Kind::RedisSentinel;
        return address;
    }
    error = "a store is sqlite:PATH, redis://HOST:PORT or redis-sentinel://HOST:PORT,.../MASTER";
    return std::nullopt;
}

// Any kind but the two Redis ones opens as SQLite. waitReplicas is not part of the text parse()
// reads, and only the Redis stores are given it.
std::unique_ptr<ScoreStore> StoreAddress::open() const {
    if (kind == Kind::Redis)
        return std::make_unique<RedisScoreStore>(RedisPrimary::at({host, port}), waitReplicas);
    if (kind == Kind::RedisSentinel) {
        return std::make_unique<RedisScoreStore>(RedisPrimary::throughSentinels(sentinels, master),
                                                 waitReplicas);
    }
    return std::make_unique<SqliteScoreStore>(path);
}

}  // namespace leaderboard
