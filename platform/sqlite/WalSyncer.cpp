#include "platform/sqlite/WalSyncer.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace engine {

namespace {

constexpr int kBusyTimeoutMilliseconds = 1000;  // off the frame path: waiting here costs the game nothing

std::filesystem::path logOf(const std::filesystem::path& file) {
    std::filesystem::path log = file;
    log += "-wal";
    return log;
}

}  // namespace

WalSyncer::WalSyncer(std::filesystem::path file) : file_(std::move(file)), log_(logOf(file_)) {
    if constexpr (kOwnThread) thread_ = std::thread([this] { run(); });
}

WalSyncer::~WalSyncer() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    if (logDescriptor_ >= 0) ::close(logDescriptor_);
}

void WalSyncer::committed() {
    if constexpr (!kOwnThread) {
        checkpoint(SQLITE_CHECKPOINT_TRUNCATE);  // nothing to sync in memory; an empty log to copy
        return;
    }
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    wake_.notify_one();
}

void WalSyncer::run() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait(lock, [this] { return due_ || stopping_; });
        // The commits of the next moment join this sync; closing the store syncs what is left.
        if (wake_.wait_for(lock, std::chrono::duration<double>(kDelaySeconds), [this] { return stopping_; }))
            return;
        due_ = false;
        lock.unlock();
        sync();
        lock.lock();
    }
}

void WalSyncer::sync() {
    if (logDescriptor_ < 0) logDescriptor_ = ::open(log_.c_str(), O_RDONLY | O_CLOEXEC);
    if (logDescriptor_ < 0) return;  // no log: the game's connection uses the rollback journal, which syncs
    ::fdatasync(logDescriptor_);
    struct stat status {};
    if (::fstat(logDescriptor_, &status) == 0 && status.st_size > kCheckpointBytes)
        checkpoint(SQLITE_CHECKPOINT_PASSIVE);
}

void WalSyncer::checkpoint(int mode) {
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(file_.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_busy_timeout(handle, kBusyTimeoutMilliseconds);
        // PASSIVE never keeps the game's connection from committing; the game's next commit starts the
        // log again from its beginning. TRUNCATE (the browser's, between two commits on the one thread)
        // also empties the log's file.
        sqlite3_wal_checkpoint_v2(handle, nullptr, mode, nullptr, nullptr);
    }
    sqlite3_close_v2(handle);
}

}  // namespace engine
