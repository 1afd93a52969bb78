/*
 * Holds one font open from construction to destruction and answers two questions with it: the font
 * at a size, and the size of a text. A measure goes first to the table of kept results; only a
 * miss runs measureNow, which resizes the shared font through font. The const methods therefore
 * still change state, and a pointer from font may have another size after a later measure.
 */
#include "platform/sdl/TtfFonts.h"

#include "platform/base/Log.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace engine {

TtfFonts::TtfFonts(std::string fontPath) : fontPath_(std::move(fontPath)) {
    if (TTF_Init() != 0) {
        log::error(std::string("Text: SDL_ttf does not start: ") + TTF_GetError());
        return;
    }
    // Set before the font is opened, so the destructor pairs TTF_Quit with TTF_Init even when
    // opening fails.
    ready_ = true;
    font_ = TTF_OpenFont(fontPath_.c_str(), kFirstPixelSize);
    pixelSize_ = kFirstPixelSize;
    if (!font_) log::error("Text: cannot open the font " + fontPath_ + "; labels stay blank");
}

TtfFonts::~TtfFonts() {
    if (font_) TTF_CloseFont(font_);
    if (ready_) TTF_Quit();
}

TTF_Font* TtfFonts::font(int pixelSize) const {
    if (!font_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    if (pixelSize == pixelSize_) return font_;
    if (TTF_SetFontSize(font_, pixelSize) != 0) return nullptr;
    pixelSize_ = pixelSize;
    return font_;
}

Vec2 TtfFonts::measure(std::string_view utf8, int pixelSize) const {
    if (utf8.empty() || !font_) return Vec2{0.0f};
    // Clamped before the lookup, so sizes 400 and 500 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    if (const auto found = measured_.find(std::pair(utf8, pixelSize)); found != measured_.end())
        return found->second;
    std::string text(utf8);
    const Vec2 size = measureNow(text, pixelSize);
    if (measured_.size() >= kMeasuresKept) measured_.clear();
    measured_.emplace(std::pair(std::move(text), pixelSize), size);
    return size;
}

Vec2 TtfFonts::measureNow(const std::string& utf8, int pixelSize) const {
    TTF_Font* f = font(pixelSize);
    int width = 0;
    int height = 0;
    if (!f || TTF_SizeUTF8(f, utf8.c_str(), &width, &height) != 0) return Vec2{0.0f};
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
