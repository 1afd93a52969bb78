#include "platform/web/BrowserPlatform.h"

#include "platform/base/Log.h"

#include <emscripten.h>

namespace engine::web {

namespace {

constexpr const char* kCacheFolder = "/tmp/spinshot-cache";

// clang-format off
EM_JS(void, openInNewTab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener');
});

// 1 when the browser took the share (its sheet may still be dismissed), 0 when it has no share sheet.
EM_JS(int, shareWithBrowser, (const char* file, const char* mime, const char* subject, const char* text), {
    if (!navigator.share) return 0;
    var data = {title: UTF8ToString(subject), text: UTF8ToString(text)};
    var path = UTF8ToString(file);
    if (path) {
        var picture = new File([FS.readFile(path)], path.split('/').pop(), {type: UTF8ToString(mime)});
        if (navigator.canShare && navigator.canShare({files: [picture]})) data.files = [picture];
    }
    navigator.share(data).catch(function(error) { out('[info] Share: ' + error.name); });
    return 1;
});
// clang-format on

}  // namespace

void BrowserPlatform::openUrl(const std::string& url) {
    openInNewTab(url.c_str());
}

void BrowserPlatform::share(const ShareRequest& request) {
    if (shareWithBrowser(request.filePath.c_str(), request.mimeType.c_str(), request.subject.c_str(),
                         request.text.c_str()))
        return;
    log::info("Share: this browser has no share sheet; " + request.subject + ": " + request.text +
              (request.filePath.empty() ? std::string() : " (picture " + request.filePath + ")"));
}

std::filesystem::path BrowserPlatform::temporaryCacheFolder() {
    std::error_code error;
    std::filesystem::create_directories(kCacheFolder, error);
    return kCacheFolder;
}

}  // namespace engine::web
