/*
 * Carries out link opening, sharing and cache folder requests with SDL and the local file system.
 * Failures are logged as warnings; openUrl() and share() return nothing that tells the caller.
 */
#include "platform/sdl/DesktopPlatform.h"

#include "platform/base/Log.h"
#include "platform/base/PrivateFolder.h"
#include "platform/sdl/Toast.h"

#include <SDL.h>  // Required for: SDL_OpenURL, SDL_SetClipboardText

namespace engine {

namespace {
constexpr double kToastSeconds = 2.5;
}  // namespace

// The toast must not be null, as share() uses it unchecked.
DesktopPlatform::DesktopPlatform(std::shared_ptr<Toast> toast) : toast_(std::move(toast)) {}

void DesktopPlatform::openUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        log::warning(std::string("Platform: no program opened the link: ") + SDL_GetError());
}

void DesktopPlatform::share(const ShareRequest& request) {
    // Only the text goes to the clipboard, and its success alone picks the toast's message.
    const bool copied = SDL_SetClipboardText(request.text.c_str()) == 0;
    if (!request.filePath.empty()) log::info("Share: the picture is " + request.filePath);
    if (!copied)
        log::warning(std::string("Share: the text could not be put on the clipboard: ") + SDL_GetError());
    toast_->show(copied ? "SHARE TEXT COPIED TO THE CLIPBOARD" : "SHARING IS NOT AVAILABLE HERE",
                 kToastSeconds);
}

std::filesystem::path DesktopPlatform::temporaryCacheFolder() {
    const std::filesystem::path folder = userCacheFolder("spinshot");
    std::string why;
    // An empty path tells the caller that there is no cache folder to use.
    if (makePrivateFolder(folder, why)) return folder;
    log::warning("Platform: the cache folder " + folder.string() + " is not used: " + why);
    return {};
}

}  // namespace engine
