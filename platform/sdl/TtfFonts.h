#pragma once
// One TrueType font opened by SDL2_ttf at every pixel size asked for, and the size its text comes out
// at: what the window's labels are drawn with, and what a run without a window measures with, so that
// both lay their labels out alike. Needs no window.
#include "platform/core/TextMetrics.h"

#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfFonts final : public TextMetrics {
  public:
    // Logs one line when the font cannot be opened; everything then measures as nothing.
    explicit TtfFonts(std::string fontPath);
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // Null when there is no font. Sizes are clamped to 1..kLargestPixelSize.
    TTF_Font* font(int pixelSize) const;
    Vec2 measure(std::string_view utf8, int pixelSize) const override;

    static constexpr int kLargestPixelSize = 400;

  private:
    std::string fontPath_;
    bool ready_ = false;
    mutable std::map<int, TTF_Font*> fonts_;
};

}  // namespace engine
