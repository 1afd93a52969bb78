#pragma once
// The two stores the service can run on, for tests that must hold for both. Each StoreBackend is a
// fresh, empty store of its kind: an SQLite file in a folder of its own, or a redis-server of its own.
#include "RedisServer.h"
#include "TempFolder.h"
#include "leaderboard/ScoreStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace leaderboard::test {

enum class BackendKind { Sqlite, Redis };

class StoreBackend {
  public:
    explicit StoreBackend(BackendKind kind);

    std::string storeArgument() const;  // what --store takes
    std::unique_ptr<ScoreStore> open() const;

  private:
    BackendKind kind_;
    TempFolder folder_;
    std::unique_ptr<RedisServer> redis_;
};

std::string backendName(const testing::TestParamInfo<BackendKind>& info);

inline const auto kBothBackends = testing::Values(BackendKind::Sqlite, BackendKind::Redis);

}  // namespace leaderboard::test
