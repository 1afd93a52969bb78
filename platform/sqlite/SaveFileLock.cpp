#include "platform/sqlite/SaveFileLock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace engine {

SaveFileLock::~SaveFileLock() {
    release();
}

SaveFileLock::SaveFileLock(SaveFileLock&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)) {}

SaveFileLock& SaveFileLock::operator=(SaveFileLock&& other) noexcept {
    if (this != &other) {
        release();
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

SaveFileLock::Outcome SaveFileLock::acquire(const std::filesystem::path& file) {
    release();
    std::filesystem::path lockFile = file;
    lockFile += ".lock";
    const int descriptor = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (descriptor < 0) return Outcome::Unavailable;
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;  // start 0, length 0: the whole file
    int result = 0;
    do {
        result = ::fcntl(descriptor, F_SETLK, &whole);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        const bool heldByOther = errno == EACCES || errno == EAGAIN;
        ::close(descriptor);
        return heldByOther ? Outcome::HeldByOther : Outcome::Unavailable;
    }
    descriptor_ = descriptor;
    return Outcome::Held;
}

void SaveFileLock::release() {
    if (descriptor_ >= 0) ::close(std::exchange(descriptor_, -1));
}

}  // namespace engine
