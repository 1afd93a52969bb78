/*
 * Turns interface elements, toasts and the advert overlay into coloured or textured quads. For the
 * interface, paint notes the display and switches the scissor test on, the inherited walk hands
 * elements to draw, and draw sets the clip before the image and then the label. The overlay and
 * the toast skip the walk and build on drawPanel and drawText directly. All of them fill the one
 * scratch_ vector, so each drawing step clears it, fills it and submits it before the next begins.
 */
#include "platform/sdl/UiPainter.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/GlCaches.h"
#include "platform/sdl/GlQuads.h"
#include "platform/sdl/TextTextures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kCornerUnits = 16.0f;  // corner radius of plain panels, in canvas units

Color faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// Where a ray from the box's centre at `angle` (radians, 0 up, growing clockwise) leaves the box.
Vec2 edgePoint(Rect box, float angle) {
    // The ray is measured to the side walls (tx) and to the top and bottom (ty), and the shorter
    // distance is where it leaves. In a 200 by 100 box at an eighth of a turn, tx is about 141 and
    // ty about 71, so the point is 50 right of and 50 above the centre. A ray parallel to a pair
    // of walls gets 1e9 for them, so the other pair decides.
    const Vec2 centre = box.center();
    const Vec2 direction{std::sin(angle), std::cos(angle)};
    const float tx = std::abs(direction.x) > 1e-6f ? box.width * 0.5f / std::abs(direction.x) : 1e9f;
    const float ty = std::abs(direction.y) > 1e-6f ? box.height * 0.5f / std::abs(direction.y) : 1e9f;
    return centre + direction * std::min(tx, ty);
}

// Maps a point of the box linearly onto the texture range; uvMin belongs to the box's low corner
// and may be the larger value, as v is here. The 1e-6 floor avoids dividing by zero in a flat box.
Vec2 uvAt(Rect box, Vec2 p, Vec2 uvMin, Vec2 uvMax) {
    const float u = (p.x - box.x) / std::max(box.width, 1e-6f);
    const float v = (p.y - box.y) / std::max(box.height, 1e-6f);
    return {uvMin.x + (uvMax.x - uvMin.x) * u, uvMin.y + (uvMax.y - uvMin.y) * v};
}

void addPie(std::vector<QuadVertex>& out, Rect box, const Image& image, Color c, Vec2 uvMin, Vec2 uvMax) {
    constexpr float kTurn = 6.2831853f;
    // Indexed by the fill origin. Angle 0 points up, so the bottom starts at half a turn; the
    // clamp below keeps an unknown origin inside the table.
    const float startByOrigin[] = {kTurn * 0.5f, kTurn * 0.25f, 0.0f,
                                   kTurn * 0.75f};  // bottom, right, top, left
    const float start = startByOrigin[std::clamp(image.fillOrigin(), 0, 3)];
    const float sweep = kTurn * image.fillAmount() * (image.fillClockwise() ? 1.0f : -1.0f);
    // A full turn takes 96 slices and a quarter fill 24. An empty fill still makes two, but
    // without area, so nothing shows.
    const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(sweep) / kTurn * 96.0f)));
    const Vec2 centre = box.center();
    auto vertex = [&](Vec2 p) {
        const Vec2 uv = uvAt(box, p, uvMin, uvMax);
        return QuadVertex{{p.x, p.y, 0}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    };
    for (int i = 0; i < steps; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        out.push_back(vertex(centre));
        out.push_back(vertex(edgePoint(box, a0)));
        out.push_back(vertex(edgePoint(box, a1)));
    }
}

}  // namespace

void UiPainter::paint(Engine& engine) {
    display_ = &engine.display();
    // On only for the walk: the overlay and the toast set no scissor of their own and would
    // otherwise be cut to the last element's clip.
    glEnable(GL_SCISSOR_TEST);
    walk(engine);
    glDisable(GL_SCISSOR_TEST);
}

void UiPainter::scissor(Rect area) {
    // Both edges are rounded outwards and the size taken from them, so partly covered pixels stay:
    // x 10.4 with width 5.2 becomes 10 to 16, a width of 6.
    const auto x = static_cast<GLint>(std::floor(area.x));
    const auto y = static_cast<GLint>(std::floor(area.y));
    glScissor(x, y, static_cast<GLsizei>(std::ceil(area.x + area.width)) - x,
              static_cast<GLsizei>(std::ceil(area.y + area.height)) - y);
}

void UiPainter::draw(const UiDrawnElement& element) {
    scissor(element.shown);
    // The image goes first so that a label on the same object lies over it.
    if (const auto* image = element.object.getComponent<Image>(); image && image->isActiveAndEnabled())
        drawImage(*image, element);
    if (const auto* label = element.object.getComponent<Text>(); label && label->isActiveAndEnabled()) {
        const float alpha = element.disabled ? element.alpha * Selectable::kDisabledTextAlpha : element.alpha;
        drawText(label->text(), static_cast<float>(label->fontSize()) * element.unit, element.box,
                 label->alignment(), faded(label->color(), alpha));
    }
}

void UiPainter::drawImage(const Image& image, const UiDrawnElement& element) {
    const Rect box = element.box;
    const float unit = element.unit;
    const Color own = element.disabled ? Selectable::disabledColor(image.color()) : image.color();
    const Color c = faded(own, element.alpha);
    if (c.a <= 0.002f) return;
    // v runs from 1 at the bottom of the box to 0 at its top. A sprite rect of 64, 64, 64, 64 in a
    // 256 by 256 texture gives u 0.25 to 0.5 and v 0.75 to 0.5.
    Vec2 uvMin{0, 1};
    Vec2 uvMax{1, 0};
    GLuint texture = 0;
    if (const auto& sprite = image.activeSprite(); sprite && sprite->texture()) {
        texture = textures_.get(sprite->texture());
        const auto w = static_cast<float>(std::max(1, sprite->texture()->width()));
        const auto h = static_cast<float>(std::max(1, sprite->texture()->height()));
        const Rect r = sprite->rect();
        uvMin = {r.x / w, 1.0f - r.y / h};
        uvMax = {(r.x + r.width) / w, 1.0f - (r.y + r.height) / h};
    }
    RoundClip clip;
    // Needs display_, which paint sets before the walk. A full-screen backdrop keeps its square
    // corners; one pixel of slack absorbs fractional layout sizes.
    const bool coversScreen = box.width >= static_cast<float>(display_->width) - 1.0f &&
                              box.height >= static_cast<float>(display_->height) - 1.0f;
    if (!texture && !coversScreen) {
        const float half = std::min(box.width, box.height) * 0.5f;
        // At unit 1 a 300 by 80 panel gets radius 16, an 80 by 80 one gets 40 and becomes a disc,
        // and a bar 10 high is held to 5.
        clip = {box, std::abs(box.width - box.height) < 1.5f ? half : std::min(kCornerUnits * unit, half)};
    }
    scratch_.clear();
    if (image.fillMethod() == Image::FillMethod::Horizontal) {
        Rect part = box;
        part.width = box.width * image.fillAmount();
        // Origin 1 fills from the right: a box at x 100, 200 wide and a quarter full, gives a part
        // 50 wide starting at 250.
        if (image.fillOrigin() == 1) part.x = box.x + box.width - part.width;
        // The texture range is cut in the same proportion as the box, so a partial fill uncovers
        // the picture instead of squeezing it.
        const Vec2 a = uvAt(box, part.min(), uvMin, uvMax);
        const Vec2 b = uvAt(box, part.max(), uvMin, uvMax);
        if (part.width > 0.0f) GlQuads::addRect(scratch_, part, c, a, b);
        // The rounding follows the filled part, so its moving end is round too; the radius shrinks
        // when the part is narrower than two corners.
        if (clip.radius >= 0.0f) clip.radius = std::min(clip.radius, part.width * 0.5f);
        clip.box = part;
    } else if (image.fillMethod() == Image::FillMethod::Radial360) {
        // The slices reach the sides of the box, and the clip still covers the whole box, so a
        // plain square dial is trimmed to a disc.
        addPie(scratch_, box, image, c, uvMin, uvMax);
    } else {
        GlQuads::addRect(scratch_, box, c, uvMin, uvMax);
    }
    quads_.draw(scratch_, texture, clip);
}

void UiPainter::drawText(const std::string& text, float pixelSize, Rect box, TextAlignment alignment,
                         Color color) {
    if (text.empty() || color.a <= 0.002f || pixelSize < 1.0f) return;
    const TextTexture& t = text_.get(text, static_cast<int>(std::lround(pixelSize)));
    if (!t.name) return;
    const Rect placed =
        placeText(box, {static_cast<float>(t.width), static_cast<float>(t.height)}, alignment);
    const float x = placed.x;
    const float y = placed.y;
    const float w = placed.width;
    const float h = placed.height;
    // The shadow falls 5% of the text size down and to the right, at least one pixel; y grows
    // upwards, hence the minus below.
    const float drop = std::max(1.0f, pixelSize * 0.05f);
    scratch_.clear();
    // Weighs the colour's brightness: white gives 1.0 and gets a shadow, the banner's dark blue
    // gives about 0.18 and gets none. The shadow is added before the text so that the text covers
    // it.
    if (color.r * 0.3f + color.g * 0.59f + color.b * 0.11f > 0.45f)  // dark text needs no shadow
        GlQuads::addRect(scratch_, {std::round(x + drop), std::round(y - drop), w, h},
                         {0.0f, 0.0f, 0.05f, color.a * 0.35f});
    GlQuads::addRect(scratch_, {std::round(x), std::round(y), w, h}, color);
    quads_.draw(scratch_, t.name);
}

void UiPainter::drawPanel(Rect box, Color color, float radius) {
    scratch_.clear();
    GlQuads::addRect(scratch_, box, color);
    quads_.draw(scratch_, 0, {box, radius});
}

void UiPainter::paintToast(const std::string& text, Display display) {
    // On the 720 × 1280 reference column, fitted and centred on the screen as the screens are.
    const auto w = static_cast<float>(display.width);
    const auto h = static_cast<float>(display.height);
    // On a 1080 by 2400 screen u is 1.5 and the column starts at 0, 240, so the strip sits at 90,
    // 1050 and measures 900 by 120.
    const float u = std::min(w / 720.0f, h / 1280.0f);
    const Vec2 column{(w - 720.0f * u) * 0.5f, (h - 1280.0f * u) * 0.5f};
    const Rect strip{column.x + 60.0f * u, column.y + 540.0f * u, 600.0f * u, 80.0f * u};
    drawPanel(strip, {0.05f, 0.06f, 0.1f, 0.9f}, 24.0f * u);
    drawText(text, 28.0f * u, strip, TextAlignment::MiddleCenter, Color::white());
}

void UiPainter::paintOverlay(const AdOverlayLayout& overlay) {
    const float u = overlay.unit;
    // The banner and the full-screen advert are independent; the banner comes first, so the panel
    // covers it where they overlap.
    if (overlay.banner) {
        const Rect b = overlay.bannerRect;
        drawPanel(b, {0.97f, 0.97f, 0.99f, 1.0f}, -1.0f);
        drawPanel({b.x, b.y + b.height - 3.0f * u, b.width, 3.0f * u}, {0.2f, 0.55f, 1.0f, 1.0f}, -1.0f);
        drawText(overlay.bannerText, 34.0f * u, b, TextAlignment::MiddleCenter, {0.15f, 0.18f, 0.3f, 1.0f});
    }
    if (!overlay.fullScreen) return;
    const Rect p = overlay.panel;
    drawPanel(p, {0.07f, 0.08f, 0.13f, 1.0f}, -1.0f);
    // The card fills the middle 40% of the panel's height. Measured from its bottom, the dial
    // starts at 8%, the subtitle spans 45 to 60% and the title 62 to 92%.
    const Rect card{p.x + 60.0f * u, p.y + p.height * 0.3f, p.width - 120.0f * u, p.height * 0.4f};
    drawPanel(card, {0.2f, 0.45f, 0.95f, 1.0f}, 36.0f * u);
    drawText(overlay.title, 56.0f * u, {card.x, card.y + card.height * 0.62f, card.width, card.height * 0.3f},
             TextAlignment::MiddleCenter, Color::white());
    drawText(overlay.subtitle, 32.0f * u,
             {card.x, card.y + card.height * 0.45f, card.width, card.height * 0.15f},
             TextAlignment::MiddleCenter, {0.85f, 0.9f, 1.0f, 1.0f});
    const Rect dial{card.center().x - 70.0f * u, card.y + card.height * 0.08f, 140.0f * u, 140.0f * u};
    // A radius of half the 140-unit side makes the square a disc.
    drawPanel(dial, {1.0f, 1.0f, 1.0f, 0.95f}, 70.0f * u);
    drawText(overlay.countdown, 72.0f * u, dial, TextAlignment::MiddleCenter, {0.2f, 0.45f, 0.95f, 1.0f});
    const Rect x = overlay.closeBox;
    // Until the advert can be closed only the box is faint; the X keeps its full colour.
    drawPanel(x, overlay.closable ? Color{1.0f, 1.0f, 1.0f, 0.95f} : Color{1.0f, 1.0f, 1.0f, 0.25f},
              12.0f * u);
    drawText("X", 52.0f * u, x, TextAlignment::MiddleCenter, {0.07f, 0.08f, 0.13f, 1.0f});
}

}  // namespace engine
