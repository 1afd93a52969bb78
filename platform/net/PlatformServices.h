#pragma once
// What the game hands to the phone's platform: links to open, the share sheet, and a folder for files
// that only need to live until they have been shared. Backends: platform/sdl and platform/headless.
#include <filesystem>
#include <string>

namespace engine {

// One share sheet: an optional file (empty path: text only) with its MIME type, a subject and a text.
struct ShareRequest {
    std::string filePath;
    std::string mimeType;
    std::string subject;
    std::string text;

    friend bool operator==(const ShareRequest&, const ShareRequest&) = default;
};

class PlatformServices {
  public:
    virtual ~PlatformServices() = default;

    // Opens the link with whatever the platform opens such links with; the outcome is not reported.
    virtual void openUrl(const std::string& url) = 0;
    // Shows the share sheet; its result is not reported.
    virtual void share(const ShareRequest& request) = 0;
    // A folder of the user's own for temporary files, existing when this returns; an empty path when
    // there is none that could be used safely.
    virtual std::filesystem::path temporaryCacheFolder() = 0;
};

}  // namespace engine
