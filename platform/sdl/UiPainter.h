#pragma once
// Draws the user interface over the world: every root canvas in drawing order, each element after its
// parent and earlier siblings, images tinted by colour × group alpha with their sprite and fill
// (horizontal bars, radial dials), labels through TextTextures; then the advert overlay on top.
// Plain images get rounded corners, and square ones become discs: the game's look. Every element is
// cut to its clip (UiClip.h) with the scissor test; a control that cannot be pressed is drawn in grey
// with a faded caption.
#include "platform/base/Math.h"
#include "platform/base/Rect.h"
#include "platform/sdl/GlQuads.h"  // QuadVertex: the scratch vector needs the whole type
#include "platform/ui/Text.h"
#include "platform/ui/UiDrawWalk.h"

#include <vector>

namespace engine {

class Engine;
class GameObject;
class GlTextureCache;
class Image;
class TextTextures;
struct AdOverlayLayout;
struct Display;
struct RectSpace;

class UiPainter final : public UiDrawWalk {
  public:
    UiPainter(GlQuads& quads, GlTextureCache& textures, TextTextures& text)
        : quads_(quads), textures_(textures), text_(text) {}

    void paint(Engine& engine);
    void paintOverlay(const AdOverlayLayout& overlay);
    // A rounded strip with one line of text, a little below the middle of the screens' column.
    void paintToast(const std::string& text, Display display);

    // Draws `text` at `pixelSize` inside `box`, shrunk to fit its width, with a soft drop shadow.
    void drawText(const std::string& text, float pixelSize, Rect box, TextAlignment alignment, Color color);
    void drawPanel(Rect box, Color color, float radius);

  protected:
    void draw(const UiDrawnElement& element) override;

  private:
    void drawImage(const Image& image, const UiDrawnElement& element);
    // Drawing stays inside `area` (screen pixels) until the next call.
    static void scissor(Rect area);

    GlQuads& quads_;
    GlTextureCache& textures_;
    TextTextures& text_;
    Display* display_ = nullptr;
    std::vector<QuadVertex> scratch_;
};

}  // namespace engine
