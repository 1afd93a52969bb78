#pragma once
// The platform's services with a record of what the game asked of them: every link it had opened and
// every share sheet it had shown, in order, each handed on to the platform beneath. The scripted driver
// reads the record ("shares"), so that sharing can be checked from outside, headless or in the window.
#include "platform/net/PlatformServices.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One thing the game asked of the platform: a link to open, or a share sheet.
struct PlatformRequest {
    struct PictureSize {
        int width = 0;
        int height = 0;
    };

    enum class Kind { Link, Sheet };

    Kind kind = Kind::Link;
    std::string link;            // the link to open
    engine::ShareRequest sheet;  // the share sheet
    // The sheet's picture as it was when shared (the file is written again by every share); nothing
    // without a picture or when its file is not a PNG that can be read.
    std::optional<PictureSize> pictureSize;
};

class RecordingPlatform final : public engine::PlatformServices {
  public:
    explicit RecordingPlatform(std::unique_ptr<engine::PlatformServices> platform);

    void openUrl(const std::string& url) override;
    void share(const engine::ShareRequest& request) override;
    std::filesystem::path temporaryCacheFolder() override { return platform_->temporaryCacheFolder(); }

    // What was asked since the last call, in order.
    std::vector<PlatformRequest> takeRequests();

  private:
    std::unique_ptr<engine::PlatformServices> platform_;
    std::vector<PlatformRequest> requests_;
};
