#pragma once
// The game's packaged resources with some files replaced by texts in memory: how the tuner runs the
// real game on a level table that is not the shipped one, without writing it anywhere.
#include "platform/storage/Resources.h"

#include <map>
#include <string>

namespace tune {

class OverlayResources final : public engine::Resources {
  public:
    // `replaced` maps resource paths ("data/levels.json") to their texts.
    OverlayResources(const std::filesystem::path& root,
                     std::map<std::string, std::string, std::less<>> replaced)
        : files_(root), replaced_(std::move(replaced)) {}

    std::optional<std::string> readText(std::string_view path) const override;
    std::optional<std::vector<std::uint8_t>> readBytes(std::string_view path) const override;
    bool exists(std::string_view path) const override;

  private:
    engine::DirectoryResources files_;
    std::map<std::string, std::string, std::less<>> replaced_;
};

}  // namespace tune
