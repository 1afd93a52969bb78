#pragma once
// One prepared SQL statement of an SqliteConnection, kept for the connection's life. Outside input
// only ever reaches SQL through bind(), never through the statement's text.
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace leaderboard {

class SqliteStatement {
  public:
    // Ends a run of the statement when it goes out of scope, however the run ends: a SELECT left
    // stepping would hold its read snapshot open and keep the write-ahead log from being checkpointed.
    class Run {
      public:
        explicit Run(SqliteStatement& statement) : statement_(statement) {}
        ~Run() { statement_.reset(); }
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

      private:
        SqliteStatement& statement_;
    };

    SqliteStatement(sqlite3* database, std::string_view sql);  // throws StoreError
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::string_view text);  // index from 1, as in SQL's ?1
    SqliteStatement& bind(int index, std::int64_t value);

    bool step();  // true: a row is ready to read; false: the statement is done. Throws StoreError.
    std::string_view text(int column) const;  // of the current row; column from 0
    std::int64_t integer(int column) const;
    void reset();  // forgets the current run and its bindings

  private:
    void check(int result, std::string_view what) const;

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace leaderboard
