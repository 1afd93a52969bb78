#pragma once
// Folders for the files the game hands to other programs (the shared picture). They belong to the
// user: a fixed name in the system's temporary folder could have been made first by another user, who
// could then read the file or put a link in its place and have the game overwrite one of the player's
// files.
#include <filesystem>
#include <string>

namespace engine {

// The user's cache folder for `application`: $XDG_CACHE_HOME/application when that is an absolute
// path, else ~/.cache/application, else application-cache-<user id> in the system's temporary folder.
std::filesystem::path userCacheFolder(const std::string& application);

// Makes `folder` (and its missing parents) when absent, the folder itself for its owner alone. True
// when it is a real folder, not a link, owned by this user, that no one else may write in; otherwise
// false with the reason in `why`, and the folder must not be used.
bool makePrivateFolder(const std::filesystem::path& folder, std::string& why);

}  // namespace engine
