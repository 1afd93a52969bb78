#pragma once
// Links and the share sheet through the browser. A link opens in a new tab. A share goes to the
// browser's share sheet (the Web Share API, with the picture where the browser can share files) where
// the browser has one; elsewhere it is what the desktop makes of it (the stand-in given: the picture's
// path in the log and a notice in the window), with the share text on the browser's clipboard.
// Temporary files are the stand-in's, in the page's memory.
#include "platform/net/PlatformServices.h"

#include <memory>

namespace engine::web {

class BrowserPlatform final : public PlatformServices {
  public:
    explicit BrowserPlatform(std::unique_ptr<PlatformServices> withoutShareSheet);

    void openUrl(const std::string& url) override;
    void share(const ShareRequest& request) override;
    std::filesystem::path temporaryCacheFolder() override;

  private:
    std::unique_ptr<PlatformServices> withoutShareSheet_;
};

}  // namespace engine::web
