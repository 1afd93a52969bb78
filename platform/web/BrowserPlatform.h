#pragma once
// Links and the share sheet through the browser: a link opens in a new tab; a share goes to the
// browser's share sheet (the Web Share API, with the picture where the browser can share files) where
// the browser has one, and is otherwise logged as one line naming the picture, as the desktop would
// only keep it. Temporary files live in the page's memory and die with it.
#include "platform/net/PlatformServices.h"

namespace engine::web {

class BrowserPlatform final : public PlatformServices {
  public:
    void openUrl(const std::string& url) override;
    void share(const ShareRequest& request) override;
    std::filesystem::path temporaryCacheFolder() override;
};

}  // namespace engine::web
