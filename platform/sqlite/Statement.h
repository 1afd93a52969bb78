#pragma once
// A prepared statement that finalizes itself, with the few reads the save file needs. A statement that
// did not prepare steps as an error.
#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace engine {

class Statement {
  public:
    Statement(sqlite3* handle, const char* sql) { sqlite3_prepare_v2(handle, sql, -1, &statement_, nullptr); }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return statement_ != nullptr; }
    int step() { return statement_ ? sqlite3_step(statement_) : SQLITE_ERROR; }
    // Runs the statement again from its start (with its bindings kept).
    void restart() { sqlite3_reset(statement_); }
    void restartWith(std::int64_t parameter) {
        sqlite3_reset(statement_);
        sqlite3_bind_int64(statement_, 1, parameter);
    }
    // The text stays with the caller, who keeps it alive while the statement runs.
    void bind(int parameter, std::string_view text) {
        sqlite3_bind_text(statement_, parameter, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    std::string_view text(int column) const {
        const auto* chars = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
        return chars ? std::string_view(chars, sqlite3_column_bytes(statement_, column)) : std::string_view{};
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(statement_, column); }
    double real(int column) const { return sqlite3_column_double(statement_, column); }
    int type(int column) const { return sqlite3_column_type(statement_, column); }

  private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
