#pragma once
// Platform services that only record: the links opened and the share sheets shown, in order. The
// cache folder is a real folder, by default the user's cache folder for the game (PrivateFolder.h).
#include "platform/net/PlatformServices.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class HeadlessPlatform final : public PlatformServices {
  public:
    static std::filesystem::path defaultCacheFolder();

    explicit HeadlessPlatform(std::filesystem::path cacheFolder = defaultCacheFolder())
        : cacheFolder_(std::move(cacheFolder)) {}

    void openUrl(const std::string& url) override { openedUrls_.push_back(url); }
    void share(const ShareRequest& request) override { shares_.push_back(request); }
    // Made on first use for its owner alone; none (logged) when it cannot be made so or others could
    // have made it or may write in it.
    std::filesystem::path temporaryCacheFolder() override;

    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    const std::vector<ShareRequest>& shares() const { return shares_; }

  private:
    std::filesystem::path cacheFolder_;
    std::vector<std::string> openedUrls_;
    std::vector<ShareRequest> shares_;
};

std::unique_ptr<PlatformServices> createHeadlessPlatform();

}  // namespace engine
