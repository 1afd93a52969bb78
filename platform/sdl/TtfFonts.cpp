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
    ready_ = true;
    if (!font(32)) log::error("Text: cannot open the font " + fontPath_ + "; labels stay blank");
}

TtfFonts::~TtfFonts() {
    for (auto& [size, f] : fonts_)
        if (f) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

TTF_Font* TtfFonts::font(int pixelSize) const {
    if (!ready_) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, kLargestPixelSize);
    const auto found = fonts_.find(pixelSize);
    if (found != fonts_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    fonts_.emplace(pixelSize, opened);
    return opened;
}

Vec2 TtfFonts::measure(std::string_view utf8, int pixelSize) const {
    TTF_Font* f = utf8.empty() ? nullptr : font(pixelSize);
    int width = 0;
    int height = 0;
    if (!f || TTF_SizeUTF8(f, std::string(utf8).c_str(), &width, &height) != 0) return Vec2{0.0f};
    return {static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine
