#pragma once
// A picture for materials and sprites: RGBA, 8 bits per channel, rows from the top as image files
// store them (renderers flip for the graphics card).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Texture {
  public:
    // `rgba` must hold width × height × 4 bytes; anything else gives an empty texture (logged), so a
    // broken picture draws nothing instead of garbage.
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    bool isEmpty() const { return pixels_.empty(); }

  private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
