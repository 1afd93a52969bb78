/*
 * Caches rendered strings as GL textures. get() draws a missing entry through SDL_ttf and stamps
 * it with the current frame; endFrame() advances that frame count and removes stale entries. A
 * returned reference must not be kept across endFrame(), which may erase its entry.
 */
#include "platform/sdl/TextTextures.h"

#include "platform/sdl/GlCaches.h"
#include "platform/sdl/TtfFonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {
constexpr std::uint64_t kKeepFrames = 240;
}  // namespace

TextTextures::~TextTextures() {
    for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.texture.name);
}

const TextTexture& TextTextures::get(const std::string& text, int pixelSize) {
    // Clamped before the lookup, so all oversized requests for a string share one entry.
    pixelSize = std::clamp(pixelSize, 1, TtfFonts::kLargestPixelSize);
    if (text.empty()) return none_;
    Entry& entry = entries_[{text, pixelSize}];
    entry.lastUsed = frame_;
    // A width of 0 marks an entry not drawn yet, so a failed attempt is tried again on the next
    // call.
    if (entry.texture.width > 0) return entry.texture;
    TTF_Font* f = fonts_.font(pixelSize);
    if (!f) return none_;
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!drawn) return none_;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(drawn);
    if (!rgba) return none_;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
    for (int y = 0; y < rgba->h; ++y) {
        // SDL may pad rows, so pitch can exceed width * 4; copying row by row packs them tightly
        // for the upload.
        const auto* from =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        std::copy(from, from + rgba->w * 4, rows.begin() + static_cast<std::ptrdiff_t>(y) * rgba->w * 4);
    }
    entry.texture = {uploadRgbaTexture(rgba->w, rgba->h, rows.data()), rgba->w, rgba->h};
    SDL_FreeSurface(rgba);
    return entry.texture;
}

void TextTextures::endFrame() {
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Checked every 60 frames: an entry last used in frame 10 goes at frame 300, being 290
        // frames old.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.texture.name);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
