#include "platform/sqlite/SaveFileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <mutex>
#include <utility>

namespace engine {

namespace {

using FileId = std::pair<unsigned long long, unsigned long long>;  // device, inode

// The process's one locked descriptor of a file, with the number of locks that use it.
struct Holder {
    int descriptor = -1;
    int users = 0;
    pid_t process = 0;  // the process that took it: a child made by fork() holds none of it
};

struct Holders {
    std::mutex mutex;
    std::map<FileId, Holder> byFile;
};

Holders& holders() {
    static Holders holders;
    return holders;
}

int lockExclusively(int descriptor) {
    int result = 0;
    do {
        result = ::flock(descriptor, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

// Takes the file's lock for this process, or joins the lock it holds already; `descriptor` is kept as
// the holder's or closed.
SaveFileLock::Outcome lockFor(int descriptor, const FileId& file) {
    std::lock_guard lock(holders().mutex);
    Holder& holder = holders().byFile[file];
    if (holder.users > 0 && holder.process == ::getpid()) {
        ::close(descriptor);
        ++holder.users;
        return SaveFileLock::Outcome::Held;
    }
    if (lockExclusively(descriptor) != 0) {
        const bool heldByOther = errno == EWOULDBLOCK;
        ::close(descriptor);
        holders().byFile.erase(file);
        return heldByOther ? SaveFileLock::Outcome::HeldByOther : SaveFileLock::Outcome::Unavailable;
    }
    holder = Holder{descriptor, 1, ::getpid()};
    return SaveFileLock::Outcome::Held;
}

}  // namespace

SaveFileLock::~SaveFileLock() {
    release();
}

SaveFileLock::Outcome SaveFileLock::acquire(const std::filesystem::path& file) {
    release();
    const int descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return Outcome::Unavailable;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        ::close(descriptor);
        return Outcome::Unavailable;
    }
    const FileId id{static_cast<unsigned long long>(status.st_dev),
                    static_cast<unsigned long long>(status.st_ino)};
    const Outcome outcome = lockFor(descriptor, id);
    if (outcome == Outcome::Held) {
        held_ = true;
        device_ = id.first;
        inode_ = id.second;
    }
    return outcome;
}

void SaveFileLock::release() {
    if (!held_) return;
    held_ = false;
    std::lock_guard lock(holders().mutex);
    const auto found = holders().byFile.find({device_, inode_});
    if (found == holders().byFile.end() || --found->second.users > 0) return;
    ::close(found->second.descriptor);
    holders().byFile.erase(found);
}

}  // namespace engine
