/*
 * Reads whole files from beneath one root folder and refuses paths that lead elsewhere. Every
 * request goes through resolve(), which checks first the text of the path and then its canonical
 * place on disk; read() opens the file only after that. A refused path is logged and comes back as
 * nullopt, or as false from exists().
 */
#include "platform/storage/Resources.h"

#include "platform/base/Log.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

namespace fs = std::filesystem;

bool isPlainRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    const fs::path relative{std::string(path)};
    // On Windows this catches drive paths such as "C:data", which do not begin with a slash.
    if (relative.has_root_path()) return false;
    // Whole components are compared, so a file named "a..b" passes, while "a/../b" is refused even
    // though it would stay inside.
    for (const fs::path& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

// Whether `inner` is `root` or lies below it; both must be canonical.
bool isWithin(const fs::path& inner, const fs::path& root) {
    // Paths are matched component by component, not as text, so "/assets2/x" does not count as
    // lying within "/assets".
    return std::mismatch(root.begin(), root.end(), inner.begin(), inner.end()).first == root.end();
}

}  // namespace

DirectoryResources::DirectoryResources(fs::path rootDir) : root_(std::move(rootDir)) {}

std::optional<fs::path> DirectoryResources::resolve(std::string_view path) const {
    if (!isPlainRelative(path)) {
        log::warning("Resources: refused path '" + std::string(path) + "': not a plain relative path");
        return std::nullopt;
    }
    std::error_code error;
    fs::path root = fs::weakly_canonical(root_, error);
    // A trailing slash leaves an empty last component, which isWithin() would fail to match
    // against a file's path.
    if (root.filename().empty()) root = root.parent_path();  // "assets/" names the same folder as "assets"
    // Links in the part of the path that exists are followed here, so the check below sees the
    // real target. The file itself may be missing; read() and exists() find that out afterwards.
    const fs::path file = fs::weakly_canonical(root_ / std::string(path), error);
    if (error || !isWithin(file, root)) {
        log::warning("Resources: refused path '" + std::string(path) +
                     "': it leads out of the resource folder");
        return std::nullopt;
    }
    return file;
}

// The template can be defined in this source file because its only users, readText() and
// readBytes(), are here too.
template <class Container>
std::optional<Container> DirectoryResources::read(std::string_view path) const {
    const std::optional<fs::path> file = resolve(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    std::error_code error;
    // Some platforms let a directory be opened as a stream, so a good stream alone does not prove
    // that this is a file.
    if (!in || !fs::is_regular_file(*file, error)) {
        log::warning("Resources: cannot read '" + std::string(path) + "'");
        return std::nullopt;
    }
    Container content{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        log::warning("Resources: reading '" + std::string(path) + "' failed");
        return std::nullopt;
    }
    return content;
}

std::optional<std::string> DirectoryResources::readText(std::string_view path) const {
    return read<std::string>(path);
}

std::optional<std::vector<std::uint8_t>> DirectoryResources::readBytes(std::string_view path) const {
    return read<std::vector<std::uint8_t>>(path);
}

bool DirectoryResources::exists(std::string_view path) const {
    const std::optional<fs::path> file = resolve(path);
    std::error_code error;
    return file && fs::is_regular_file(*file, error);
}

}  // namespace engine
