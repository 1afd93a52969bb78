#pragma once
// One TrueType font opened once by SDL2_ttf and set to each pixel size as it is asked for (one face
// for every size: a face per size held its own copy of the font's tables), and the size its text comes
// out at: what the window's labels are drawn with, and what a run without a window measures with, so that
// both lay their labels out alike. Needs no window.
#include "platform/core/TextMetrics.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class TtfFonts final : public TextMetrics {
  public:
    // Logs one line when the font cannot be opened; everything then measures as nothing.
    explicit TtfFonts(std::string fontPath);
    ~TtfFonts() override;
    TtfFonts(const TtfFonts&) = delete;
    TtfFonts& operator=(const TtfFonts&) = delete;

    // Null when there is no font. Sizes are clamped to 1..kLargestPixelSize. The font keeps that size
    // until the next call asks for another: use it before then.
    TTF_Font* font(int pixelSize) const;
    Vec2 measure(std::string_view utf8, int pixelSize) const override;

    static constexpr int kLargestPixelSize = 400;

  private:
    static constexpr int kFirstPixelSize = 32;
    // Labels are measured every frame, mostly the same ones: going back to the same size would redo its
    // glyphs each time, as the font forgets them when its size changes. The sizes found are kept, up to
    // this many, then forgotten together.
    static constexpr std::size_t kMeasuresKept = 1024;

    Vec2 measureNow(const std::string& utf8, int pixelSize) const;

    // Looks a label up by a view of its text, so that finding a label measured before makes no copy.
    struct MeasureOrder {
        using is_transparent = void;
        template <class Left, class Right>
        bool operator()(const Left& a, const Right& b) const {
            return std::pair<std::string_view, int>(a.first, a.second) <
                   std::pair<std::string_view, int>(b.first, b.second);
        }
    };

    std::string fontPath_;
    bool ready_ = false;
    TTF_Font* font_ = nullptr;
    mutable int pixelSize_ = 0;  // the font's size now
    mutable std::map<std::pair<std::string, int>, Vec2, MeasureOrder> measured_;
};

}  // namespace engine
