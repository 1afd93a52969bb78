/*
 * Sets up one store of the chosen kind and gives its address, either as text for a service's
 * command line or opened directly through the same address parser.
 */
#include "StoreBackend.h"

#include "leaderboard/StoreAddress.h"

#include <stdexcept>

namespace leaderboard::test {

StoreBackend::StoreBackend(BackendKind kind) : kind_(kind) {
    // redis_ stays null for SQLite, so the kind is checked before each use of it.
    if (kind_ == BackendKind::Redis) redis_ = std::make_unique<RedisServer>();
}

std::string StoreBackend::storeArgument() const {
    if (kind_ == BackendKind::Redis) return redis_->address();
    return "sqlite:" + (folder_.path() / "boards.db").string();
}

std::unique_ptr<ScoreStore> StoreBackend::open() const {
    std::string error;
    const std::optional<StoreAddress> address = StoreAddress::parse(storeArgument(), error);
    if (!address) throw std::logic_error(error);
    return address->open();
}

std::string backendName(const testing::TestParamInfo<BackendKind>& info) {
    return info.param == BackendKind::Redis ? "Redis" : "Sqlite";
}

}  // namespace leaderboard::test
