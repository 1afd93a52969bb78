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
void SqliteScoreStore::post(std::string_view writeCode, std::string_view name, std::int32_t level,
                            const RaiseRule& rule, PostDone done) {
    Judged judged;
    try {
        judged = judge(writeCode, name, level, rule);
    } catch (const StoreError& error) {
        return done(error);
    }
    if (judged.outcome) return done(*judged.outcome);
    writer_.raise(judged.board, name, level, rule, std::move(done));
}

SqliteScoreStore::Judged SqliteScoreStore::judge(std::string_view writeCode, std::string_view name,
                                                 std::int32_t level, const RaiseRule& rule) {
    std::optional<SqliteConnection::BoardId> board = boards_.find(writeCode);
    auto reader = readers_.borrow();
    if (!board) {
        board = reader->boardOfWriteCode(writeCode);
        if (!board) return {0, PostOutcome::UnknownBoard};
        boards_.remember(writeCode, *board);
    }
    const std::optional<SqliteConnection::Held> held = reader->heldBy(*board, name);
    if (held && held->level >= level) return {*board, PostOutcome::Kept};
    if (held && !rule.allows(held->level, held->raisedAtMs, level)) return {*board, PostOutcome::Implausible};
    return {*board, std::nullopt};
}

ScoreStore::RemoveOutcome SqliteScoreStore::removeName(std::string_view readCode, std::string_view name) {
    const std::optional<SqliteConnection::BoardId> board = readers_.borrow()->boardOfReadCode(readCode);
    if (!board) return RemoveOutcome::UnknownBoard;
    return writer_.remove(*board, name) ? RemoveOutcome::Removed : RemoveOutcome::NoSuchName;
}

std::optional<std::vector<ScoreEntry>> SqliteScoreStore::ranking(std::string_view readCode,
                                                                 std::size_t count) {
    return readers_.borrow()->ranking(readCode, count);
}

}  // namespace leaderboard
