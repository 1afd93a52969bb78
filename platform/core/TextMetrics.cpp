/*
 * Estimates the size of a line of text without a font by adding up a fixed em width per character
 * and scaling the sum by the pixel size.
 */
#include "platform/core/TextMetrics.h"

namespace engine {

namespace {
constexpr float kLineEms = 1.17f;

float emsOf(unsigned char c) {
    if (c >= '0' && c <= '9') return 0.7f;
    if (c >= 'A' && c <= 'Z') return 0.77f;
    if (c >= 'a' && c <= 'z') return 0.64f;
    if (c == ' ') return 0.35f;
    return 0.5f;
}
}  // namespace

Vec2 EstimatedTextMetrics::measure(std::string_view utf8, int pixelSize) const {
    float ems = 0.0f;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80) ems += emsOf(byte);  // continuation bytes add no character
    }
    const auto size = static_cast<float>(pixelSize > 0 ? pixelSize : 0);
    // "A1" at 20 pixels gives 1.47 * 20 = 29.4 wide and 23.4 high.
    return {ems * size, utf8.empty() ? 0.0f : kLineEms * size};
}

}  // namespace engine
