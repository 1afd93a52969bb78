#pragma once
// The phone's platform services as the desktop offers them: links open in the desktop's browser (or
// whatever it opens such links with); the share sheet becomes the share text on the clipboard, the
// picture left in the cache folder with its path in the log, and a toast saying so.
#include "platform/net/PlatformServices.h"

#include <filesystem>
#include <memory>

namespace engine {

class Toast;

class DesktopPlatform final : public PlatformServices {
  public:
    explicit DesktopPlatform(std::shared_ptr<Toast> toast);

    void openUrl(const std::string& url) override;
    void share(const ShareRequest& request) override;
    // The user's cache folder for the game (PrivateFolder.h), made on first use; none when unsafe.
    std::filesystem::path temporaryCacheFolder() override;

  private:
    std::shared_ptr<Toast> toast_;
};

}  // namespace engine
