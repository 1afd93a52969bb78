#pragma once
// Sharing: keeps a screenshot of the last moment worth sharing and hands it to the platform's share
// sheet; builds the tweet and feed links; holds the store link.
#include "platform/base/PixelImage.h"
#include "platform/core/Component.h"

#include <optional>
#include <string>

namespace Tarnwick {

class ShareManager : public engine::Component {
  public:
    std::string shareText = "Can you beat my score!!!";
    std::string shareSubject = "Share With";
    std::string appUrl;         // setting
    std::string titterAddress;  // setting
    std::string textToDisplay = "Hey Guys! Check out my score: ";
    std::string tweetLanguage = "en";
    std::string fbAppID;  // setting
    std::string caption = "Check out My New Score: ";
    std::string pictureUrl;  // setting
    std::string description =
        "Enjoy Fun, free games! Challenge yourself or share with friends. Fun and easy to use games.";

    const std::string& AppUrl() const { return appUrl; }
    const std::optional<engine::PixelImage>& Screenshot() const { return screenshot2D_; }

    engine::Task CRTakeScreenshot();
    void CreateScreenshot();
    void NativeShare();
    void TwitterShare();
    void FacebookShare();

  protected:
    // Reads the feed dialog's host, the one link that is no field of the scene data, from the settings.
    void awake() override;

  private:
    std::optional<engine::PixelImage> screenshot2D_;
    std::string feedDialogHost_;  // setting: the host of the feed dialog's https address
};

}  // namespace Tarnwick
