/*
 * Chooses a per-user cache path and makes sure that a folder is fit for private files.
 * userCacheFolder() creates nothing; it takes the first usable base folder. makePrivateFolder()
 * creates the folder, then inspects what is really there, whether just made or found.
 */
#include "platform/base/PrivateFolder.h"

#include <sys/stat.h>
#include <unistd.h>  // Required for: geteuid

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kOwnerOnly = 0700;
constexpr mode_t kWritableByOthers = S_IWGRP | S_IWOTH;

fs::path absoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

}  // namespace

fs::path userCacheFolder(const std::string& application) {
    if (const fs::path cache = absoluteFromEnvironment("XDG_CACHE_HOME"); !cache.empty())
        return cache / application;
    if (const fs::path home = absoluteFromEnvironment("HOME"); !home.empty())
        return home / ".cache" / application;
    std::error_code error;
    fs::path temporary = fs::temp_directory_path(error);
    if (error) temporary = "/tmp";
    return temporary / (application + "-cache-" + std::to_string(::geteuid()));
}

bool makePrivateFolder(const fs::path& folder, std::string& why) {
    std::error_code error;
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), error);
    // An entry already there is no failure yet, as the checks below judge it. A parent that could
    // not be made surfaces as this call's error, so the earlier error is not read.
    if (::mkdir(folder.c_str(), kOwnerOnly) != 0 && errno != EEXIST) {
        why = std::strerror(errno);
        return false;
    }
    struct stat seen {};
    // lstat() describes a link itself; stat() would follow it and report the target's owner and
    // mode.
    if (::lstat(folder.c_str(), &seen) != 0) {
        why = std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(seen.st_mode)) {
        why = S_ISLNK(seen.st_mode) ? "it is a link" : "it is not a folder";
        return false;
    }
    if (seen.st_uid != ::geteuid()) {
        why = "it belongs to another user";
        return false;
    }
    // A folder found with mode 0755 passes, since others can only read it; 0775 is refused.
    if ((seen.st_mode & kWritableByOthers) != 0) {
        why = "others may write in it";
        return false;
    }
    return true;
}

}  // namespace engine
