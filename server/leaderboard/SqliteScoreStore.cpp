#include "leaderboard/SqliteScoreStore.h"

namespace leaderboard {

SqliteScoreStore::SqliteScoreStore(std::filesystem::path file)
    : file_(std::move(file)), connections_([this] {
          return std::make_unique<SqliteConnection>(file_, SqliteConnection::Schema::Use);
      }) {
    SqliteConnection setup(file_, SqliteConnection::Schema::Create);
}

bool SqliteScoreStore::addBoard(const BoardCodes& codes) {
    auto connection = connections_.borrow();
    std::lock_guard lock(writeMutex_);
    return connection->addBoard(codes);
}

ScoreStore::PostOutcome SqliteScoreStore::post(std::string_view writeCode, std::string_view name,
                                               std::int32_t level) {
    auto connection = connections_.borrow();
    std::lock_guard lock(writeMutex_);
    return connection->post(writeCode, name, level);
}

std::optional<std::vector<ScoreEntry>> SqliteScoreStore::ranking(std::string_view readCode,
                                                                 std::size_t count) {
    return connections_.borrow()->ranking(readCode, count);
}

}  // namespace leaderboard
