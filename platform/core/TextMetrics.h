#pragma once
// How large a line of text comes out when drawn, as the layout of labels and of the rows beside them
// needs it. The renderer that draws the text answers for its font (Renderer::textMetrics()); a run
// without a font uses the estimate, close to the game's bold sans-serif.
#include "platform/base/Math.h"

#include <string_view>

namespace engine {

class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    // The advance width and the line height, in pixels, of `utf8` on one line at `pixelSize`.
    virtual Vec2 measure(std::string_view utf8, int pixelSize) const = 0;
};

// Widths by kind of character (figures, capitals, small letters, spaces, the rest) in ems.
class EstimatedTextMetrics final : public TextMetrics {
  public:
    Vec2 measure(std::string_view utf8, int pixelSize) const override;
};

}  // namespace engine
