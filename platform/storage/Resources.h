#pragma once
// Packaged resources: the files under assets/, addressed by relative paths with '/' ("data/levels.json").
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
  public:
    virtual ~Resources() = default;
    // The whole file, or nullopt (logged) when it is missing, unreadable or the path is refused.
    virtual std::optional<std::string> readText(std::string_view path) const = 0;
    virtual std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path) const = 0;
    // Whether a readable file is there; refused paths are logged and count as absent.
    virtual bool exists(std::string_view path) const = 0;
};

// Resources read from a folder. Paths must stay inside it: absolute paths, "..", empty paths,
// backslashes and links that lead out of the folder are refused.
class DirectoryResources final : public Resources {
  public:
    explicit DirectoryResources(std::filesystem::path rootDir);

    std::optional<std::string> readText(std::string_view path) const override;
    std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path) const override;
    bool exists(std::string_view path) const override;

  private:
    // The file's place on disk, or nullopt (logged) for a path that would leave the root.
    std::optional<std::filesystem::path> resolve(std::string_view path) const;
    template <class Container>
    std::optional<Container> read(std::string_view path) const;

    std::filesystem::path root_;
};

}  // namespace engine
