#include "leaderboard/SqliteScoreStore.h"

namespace leaderboard {

SqliteScoreStore::SqliteScoreStore(std::filesystem::path file)
    : file_(std::move(file)),
      writer_(file_),
      readers_([this] { return std::make_unique<SqliteConnection>(file_, SqliteConnection::Schema::Use); }) {}

bool SqliteScoreStore::addBoard(const BoardCodes& codes) {
    return writer_.addBoard(codes);
}

// Levels only rise, so a name already at the posted level or higher needs no write, whatever other
// posts are on their way: most posts are such (the game posts the saved level each time the home
// screen opens) and are answered from a reader, in parallel. Boards are never removed, so the board
// found by the reader is still there for the writer.
ScoreStore::PostOutcome SqliteScoreStore::post(std::string_view writeCode, std::string_view name,
                                               std::int32_t level) {
    std::optional<SqliteConnection::BoardId> board;
    {
        auto reader = readers_.borrow();
        board = reader->boardOfWriteCode(writeCode);
        if (!board) return PostOutcome::UnknownBoard;
        if (reader->holdsAtLeast(*board, name, level)) return PostOutcome::Kept;
    }
    writer_.raise(*board, name, level);
    return PostOutcome::Kept;
}

std::optional<std::vector<ScoreEntry>> SqliteScoreStore::ranking(std::string_view readCode,
                                                                 std::size_t count) {
    return readers_.borrow()->ranking(readCode, count);
}

}  // namespace leaderboard
