#pragma once
// Keeps a second game from using the same save file: a lock (flock) on the save file itself, so that a
// game reaching the same file by another path (a symbolic link, a hard link) meets it too. It is held
// for as long as the store uses the file and dropped by the system when the process ends, however it
// ends. flock's locks never meet SQLite's own locks on the file (fcntl record locks); the lock's
// descriptor stays open until SQLite has let go of the file, since closing any descriptor of a file
// drops the process's record locks on it.
//
// One lock per file and process: stores of one process (tests, tools) share it, and the last one to
// let go drops it. A child made by fork() does not hold its parent's lock.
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
    SaveFileLock(const SaveFileLock&) = delete;
    SaveFileLock& operator=(const SaveFileLock&) = delete;

    // Locks the save file `file`, creating it empty when absent; drops any lock held before.
    Outcome acquire(const std::filesystem::path& file);
    void release();

  private:
    bool held_ = false;
    unsigned long long device_ = 0;  // the locked file, as the system knows it whatever its path
    unsigned long long inode_ = 0;
};

}  // namespace engine
