#include "platform/web/BrowserPlatform.h"

#include <emscripten.h>

#include <utility>

namespace engine::web {

namespace {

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

// The browser may refuse (no focus, no permission); the desktop's notice is shown all the same.
EM_JS(void, copyToClipboard, (const char* text), {
    if (!navigator.clipboard) return;
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function(error) {
        out('[warning] Share: the text could not be put on the clipboard (' + error.name + ')');
    });
});
// clang-format on

}  // namespace

BrowserPlatform::BrowserPlatform(std::unique_ptr<PlatformServices> withoutShareSheet)
    : withoutShareSheet_(std::move(withoutShareSheet)) {}

void BrowserPlatform::openUrl(const std::string& url) {
    openInNewTab(url.c_str());
}

void BrowserPlatform::share(const ShareRequest& request) {
    if (shareWithBrowser(request.filePath.c_str(), request.mimeType.c_str(), request.subject.c_str(),
                         request.text.c_str()))
        return;
    copyToClipboard(request.text.c_str());
    withoutShareSheet_->share(request);
}

std::filesystem::path BrowserPlatform::temporaryCacheFolder() {
    return withoutShareSheet_->temporaryCacheFolder();
}

}  // namespace engine::web
