#include "leaderboard/StoreAddress.h"

#include "leaderboard/RedisScoreStore.h"
#include "leaderboard/SqliteScoreStore.h"

#include <charconv>

namespace leaderboard {

namespace {

constexpr std::string_view kSqliteScheme = "sqlite:";
constexpr std::string_view kRedisScheme = "redis://";

}  // namespace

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
    if (portPart.empty() || error != std::errc() || end != portPart.data() + portPart.size()) return false;
    if (value < lowestPort || value > 65535) return false;
    host = std::string(hostPart);
    port = value;
    return true;
}

std::optional<StoreAddress> StoreAddress::parse(std::string_view text, std::string& error) {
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
    error = "a store is sqlite:PATH or redis://HOST:PORT";
    return std::nullopt;
}

std::unique_ptr<ScoreStore> StoreAddress::open() const {
    if (kind == Kind::Redis) return std::make_unique<RedisScoreStore>(host, port);
    return std::make_unique<SqliteScoreStore>(path);
}

}  // namespace leaderboard
