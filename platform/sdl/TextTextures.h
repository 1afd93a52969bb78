#pragma once
// Text drawn by SDL2_ttf into textures, one per (string, pixel size), white on clear so that a label's
// colour tints it. Strings unused for a while are dropped, as counters change every frame.
#include "platform/sdl/GlApi.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace engine {

struct TextTexture {
    GLuint name = 0;  // 0: nothing to draw (empty text, no font)
    int width = 0;
    int height = 0;
};

class TtfFonts;

class TextTextures {
  public:
    // Draws no text when `fonts` has no font.
    explicit TextTextures(const TtfFonts& fonts) : fonts_(fonts) {}
    ~TextTextures();
    TextTextures(const TextTextures&) = delete;
    TextTextures& operator=(const TextTextures&) = delete;

    const TextTexture& get(const std::string& text, int pixelSize);
    // Called once per frame: forgets strings not drawn in the last few seconds.
    void endFrame();

  private:
    struct Entry {
        TextTexture texture;
        std::uint64_t lastUsed = 0;
    };
    const TtfFonts& fonts_;
    std::map<std::pair<std::string, int>, Entry> entries_;
    std::uint64_t frame_ = 0;
    TextTexture none_;
};

}  // namespace engine
