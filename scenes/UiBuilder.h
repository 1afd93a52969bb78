#pragma once
// Small helpers for authoring user interfaces in code: rectangles, images, labels, buttons.
#include "platform/base/Math.h"
#include "platform/ui/RowLayout.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
class World;
}  // namespace engine

namespace ui {

// The screens are laid out on a phone's 9:16 column of 720 x 1280 units, shown whole and centred in any
// window; the scenes' cameras keep its width in view.
inline constexpr engine::Vec2 kReferenceResolution{720.0f, 1280.0f};
inline constexpr float kColumnAspect = kReferenceResolution.x / kReferenceResolution.y;

struct Layout {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pivot{0.5f, 0.5f};
    engine::Vec2 position{0.0f};  // anchored position, reference units
    engine::Vec2 size{100.0f};    // size delta, reference units

    static Layout centred(engine::Vec2 position, engine::Vec2 size) {
        return {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
    }
    static Layout top(engine::Vec2 position, engine::Vec2 size) {
        return {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, position, size};
    }
    static Layout bottom(engine::Vec2 position, engine::Vec2 size) {
        return {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, position, size};
    }
    static Layout topLeft(engine::Vec2 position, engine::Vec2 size) {
        return {{0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, position, size};
    }
    static Layout stretch() { return {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f}}; }
};

// A UI root with its canvas fitted to the reference column.
engine::GameObject* canvas(engine::World& world, const std::string& name, engine::Transform* parent,
                           int sortingOrder);
engine::RectTransform* rect(engine::World& world, const std::string& name, engine::Transform* parent,
                            const Layout& layout);
engine::Image* image(engine::World& world, const std::string& name, engine::Transform* parent,
                     const Layout& layout, engine::Color color);
engine::Text* label(engine::World& world, const std::string& name, engine::Transform* parent,
                    const Layout& layout, const std::string& text, int fontSize, engine::Color color,
                    engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter);
// A coloured button with a caption; `onClick` runs when it is pressed and released.
engine::Button* button(engine::World& world, const std::string& name, engine::Transform* parent,
                       const Layout& layout, engine::Color color, const std::string& caption, int fontSize,
                       std::function<void()> onClick);

// A row that lays its children (an icon and its number) out side by side from the text's measured
// width, a gap apart, placed in `layout` by `alignment`.
engine::Transform* row(engine::World& world, const std::string& name, engine::Transform* parent,
                       const Layout& layout, engine::RowLayout::Alignment alignment);

// In `row`: an icon `iconSize` units square, then its number (as tall as the row) at `fontSize`;
// answers the number's label, which shows "0" until set.
engine::Text* iconAndNumber(engine::World& world, engine::Transform* row, const std::string& iconName,
                            float iconSize, engine::Color iconColor, const std::string& numberName,
                            int fontSize, engine::Color numberColor);

engine::Transform* of(engine::Component* component);

}  // namespace ui
