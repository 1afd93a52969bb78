/*
 * Answers a resource query from the texts in memory first and from the directory when the path is
 * not among them, so a replaced file hides the one on disk for reading and existence checks alike.
 */
#include "tools/tune/OverlayResources.h"

namespace tune {

std::optional<std::string> OverlayResources::readText(std::string_view path) const {
    const auto found = replaced_.find(path);
    return found != replaced_.end() ? std::optional<std::string>(found->second) : files_.readText(path);
}

std::optional<std::vector<std::uint8_t>> OverlayResources::readBytes(std::string_view path) const {
    const auto found = replaced_.find(path);
    if (found == replaced_.end()) return files_.readBytes(path);
    return std::vector<std::uint8_t>(found->second.begin(), found->second.end());
}

bool OverlayResources::exists(std::string_view path) const {
    return replaced_.count(path) != 0 || files_.exists(path);
}

}  // namespace tune
