#include "online/ShareManager.h"

#include "online/UrlEscape.h"
#include "platform/base/Log.h"
#include "platform/base/Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"
#include "platform/net/PlatformServices.h"

namespace Tarnwick {

namespace {

constexpr const char* kScreenshotFileName = "Image.png";
constexpr const char* kScreenshotType = "image/png";
constexpr const char* kFeedDialogHostSetting = "share.feedDialogHost";

// Writes the picture as a PNG file; false (logged) when it could not be written whole.
bool writePng(const engine::PixelImage& image, const std::filesystem::path& file) {
    if (engine::writePngFile(image, file)) return true;
    engine::log::warning("Share: the screenshot could not be written; sharing the text alone");
    return false;
}

// The setting may name the host alone or with its scheme; the feed dialog is always reached over https.
std::string hostWithoutScheme(std::string host) {
    const std::size_t scheme = host.find("://");
    if (scheme != std::string::npos) host.erase(0, scheme + 3);
    while (!host.empty() && host.back() == '/') host.pop_back();
    return host;
}

}  // namespace

void ShareManager::awake() {
    feedDialogHost_ = hostWithoutScheme(engine().settings().getString(kFeedDialogHostSetting, ""));
}

engine::Task ShareManager::CRTakeScreenshot() {
    // The last picture's buffer takes the new one, so a screenshot at each win allocates nothing.
    engine::PixelImage capture = screenshot2D_ ? std::move(*screenshot2D_) : engine::PixelImage{};
    screenshot2D_.reset();
    co_await engine::endOfFrame();  // the frame must be drawn completely before it is copied
    if (engine().renderer().capture(capture)) screenshot2D_ = std::move(capture);
}

void ShareManager::CreateScreenshot() {
    startTask(CRTakeScreenshot());
}

void ShareManager::NativeShare() {
    engine::PlatformServices& platform = engine().platform();
    engine::ShareRequest request;
    request.subject = shareSubject;
    request.text = shareText + " " + appUrl;
    if (screenshot2D_) {
        // Without a folder of the user's own to put the picture in, the text goes alone.
        const std::filesystem::path folder = platform.temporaryCacheFolder();
        const std::filesystem::path file = folder / kScreenshotFileName;
        if (!folder.empty() && writePng(*screenshot2D_, file)) {
            request.filePath = file.string();
            request.mimeType = kScreenshotType;
        }
    }
    platform.share(request);
}

void ShareManager::TwitterShare() {
    if (titterAddress.empty()) {
        engine::log::warning("Share: no tweet composer address is set; nothing opened");
        return;
    }
    engine().platform().openUrl(titterAddress + "?text=" + EscapeUrl(textToDisplay) +
                                "&lang=" + EscapeUrl(tweetLanguage));
}

// The feed dialog takes its values as they are stored, unescaped.
void ShareManager::FacebookShare() {
    if (feedDialogHost_.empty()) {
        engine::log::warning("Share: no feed dialog host is set; nothing opened");
        return;
    }
    std::string url = "https://" + feedDialogHost_ + "/dialog/feed?app_id=" + fbAppID + "&link=" + appUrl;
    if (!pictureUrl.empty()) url += "&picture=" + pictureUrl;
    url += "&caption=" + caption + "&description=" + description;
    engine().platform().openUrl(url);
}

}  // namespace Tarnwick
