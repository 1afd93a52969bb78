/*
 * Wraps another PlatformServices, noting each link and share sheet before passing it on unchanged.
 * The notes pile up in one list, in call order, until takeRequests empties it. For a sheet with a
 * picture, the size is read straight from the PNG's first bytes, without decoding the image.
 */
#include "app/RecordingPlatform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <utility>

namespace {

// A PNG file begins with its signature and then its header chunk, which holds width and height.
constexpr std::array<std::uint8_t, 16> kPngStart{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                                 0,    0,   0,   13,  'I',  'H',  'D',  'R'};

// A file that is missing, shorter than 24 bytes or begins otherwise gives nothing.
std::optional<PlatformRequest::PictureSize> pngSize(const std::string& file) {
    std::array<std::uint8_t, 24> start{};
    std::ifstream png(file, std::ios::binary);
    if (!png.read(reinterpret_cast<char*>(start.data()), start.size()) ||
        !std::equal(kPngStart.begin(), kPngStart.end(), start.begin()))
        return std::nullopt;
    // Most significant byte first: 0, 0, 4, 56 gives 4 * 256 + 56 = 1080. Widening each byte
    // before the shift keeps a high first byte from overflowing a signed int.
    const auto bigEndian = [&start](std::size_t at) {
        return static_cast<int>(std::uint32_t{start[at]} << 24 | std::uint32_t{start[at + 1]} << 16 |
                                std::uint32_t{start[at + 2]} << 8 | std::uint32_t{start[at + 3]});
    };
    return PlatformRequest::PictureSize{bigEndian(16), bigEndian(20)};
}

}  // namespace

RecordingPlatform::RecordingPlatform(std::unique_ptr<engine::PlatformServices> platform)
    : platform_(std::move(platform)) {}

void RecordingPlatform::openUrl(const std::string& url) {
    requests_.push_back({PlatformRequest::Kind::Link, url, {}, std::nullopt});
    platform_->openUrl(url);
}

void RecordingPlatform::share(const engine::ShareRequest& request) {
    // Measured before the platform is called, so the size belongs to this share's file.
    const auto picture = request.filePath.empty() ? std::nullopt : pngSize(request.filePath);
    requests_.push_back({PlatformRequest::Kind::Sheet, {}, request, picture});
    platform_->share(request);
}

std::vector<PlatformRequest> RecordingPlatform::takeRequests() {
    // Hands the list over and leaves an empty one, so each request is returned once.
    return std::exchange(requests_, {});
}
