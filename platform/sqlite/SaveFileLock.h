#pragma once
// Keeps a second game from using the same save file: a record lock (fcntl) on "<file>.lock" beside it,
// held for as long as the store uses the file and dropped by the system when the process ends, however
// it ends. Record locks belong to the process, so two stores of one process (tests, tools) share it.
// The lock lives in a file of its own so that it never meets SQLite's locks on the save file.
#include <filesystem>

namespace engine {

class SaveFileLock {
  public:
    enum class Outcome {
        Held,         // this process holds the lock
        HeldByOther,  // another process holds it
        Unavailable,  // the file cannot be opened for locking (the database open reports why)
    };

    SaveFileLock() = default;
    ~SaveFileLock();
    SaveFileLock(SaveFileLock&& other) noexcept;
    SaveFileLock& operator=(SaveFileLock&& other) noexcept;
    SaveFileLock(const SaveFileLock&) = delete;
    SaveFileLock& operator=(const SaveFileLock&) = delete;

    // Locks the save file `file` (through "<file>.lock", created when absent); drops any lock held before.
    Outcome acquire(const std::filesystem::path& file);
    void release();

  private:
    int descriptor_ = -1;
};

}  // namespace engine
