#pragma once
// Another program with the save file open, as the sqlite3 tool leaves it inside a transaction: it can
// take the file's write lock (in the write-ahead log's mode readers go on; in the rollback journal's
// mode no one else may even read) and let go of it, from any thread.
#include <sqlite3.h>

#include <filesystem>

namespace tests {

class OtherProgram {
  public:
    explicit OtherProgram(const std::filesystem::path& file) {
        sqlite3_open(file.c_str(), &handle_);
        sqlite3_busy_timeout(handle_, 2000);  // the game's own commits hold the lock for moments
    }
    ~OtherProgram() { sqlite3_close(handle_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool lock() { return sqlite3_exec(handle_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK; }
    void letGo() { sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr); }

  private:
    sqlite3* handle_ = nullptr;
};

}  // namespace tests
