/*
 * Creates interface objects in layers: rect makes a game object with a placed RectTransform, image
 * and label add their component to such an object, and button and row build on those in turn.
 * Whatever is returned therefore has a RectTransform on the same game object, which callers fetch
 * with getComponent. Children are created in call order, and some callers rely on that order.
 */
#include "scenes/UiBuilder.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "scenes/Layers.h"

namespace ui {

engine::Transform* of(engine::Component* component) {
    return &component->transform();
}

engine::GameObject* canvas(engine::World& world, const std::string& name, engine::Transform* parent,
                           int sortingOrder) {
    engine::GameObject* root = world.createObject(name, parent);
    root->setLayer(layers::kUi);
    auto* canvas = root->addComponent<engine::Canvas>();
    canvas->setSortingOrder(sortingOrder);
    canvas->setReferenceResolution(kReferenceResolution);
    canvas->setScaleMode(engine::Canvas::ScaleMode::FitInside);
    root->addComponent<engine::RectTransform>();
    return root;
}

engine::RectTransform* rect(engine::World& world, const std::string& name, engine::Transform* parent,
                            const Layout& layout) {
    engine::GameObject* object = world.createObject(name, parent);
    object->setLayer(layers::kUi);
    auto* r = object->addComponent<engine::RectTransform>();
    // Position and size are relative to the anchors and pivot: with both anchors at one point the
    // size delta is the size itself, with spread anchors it is added to the span between them.
    r->setAnchors(layout.anchorMin, layout.anchorMax);
    r->setPivot(layout.pivot);
    r->setAnchoredPosition(layout.position);
    r->setSizeDelta(layout.size);
    return r;
}

engine::Image* image(engine::World& world, const std::string& name, engine::Transform* parent,
                     const Layout& layout, engine::Color color) {
    engine::RectTransform* r = rect(world, name, parent, layout);
    auto* img = r->gameObject().addComponent<engine::Image>();
    img->setColor(color);
    return img;
}

engine::Text* label(engine::World& world, const std::string& name, engine::Transform* parent,
                    const Layout& layout, const std::string& text, int fontSize, engine::Color color,
                    engine::TextAlignment alignment) {
    engine::RectTransform* r = rect(world, name, parent, layout);
    auto* t = r->gameObject().addComponent<engine::Text>();
    t->setText(text);
    t->setFontSize(fontSize);
    t->setColor(color);
    t->setAlignment(alignment);
    t->setBold(true);
    return t;
}

// The button sits on its background image's own object, with the caption as a child stretched over
// it. An empty caption creates no label, which lets a caller add one of its own and keep the
// pointer to it.
engine::Button* button(engine::World& world, const std::string& name, engine::Transform* parent,
                       const Layout& layout, engine::Color color, const std::string& caption, int fontSize,
                       std::function<void()> onClick) {
    engine::Image* background = image(world, name, parent, layout, color);
    auto* b = background->gameObject().addComponent<engine::Button>();
    b->onClick.push_back(std::move(onClick));
    if (!caption.empty()) {
        label(world, "Caption", of(background), Layout::stretch(), caption, fontSize, engine::Color::white());
    }
    return b;
}

engine::Transform* row(engine::World& world, const std::string& name, engine::Transform* parent,
                       const Layout& layout, engine::RowLayout::Alignment alignment) {
    engine::RectTransform* r = rect(world, name, parent, layout);
    r->gameObject().addComponent<engine::RowLayout>()->setAlignment(alignment);
    return of(r);
}

// The row must already have a RectTransform, as one made by row or image does. Its height is read
// once, here, so a later change of the row's height does not reach the number: a row 80 units tall
// gives a label 80 tall. The icon is created before the number, and buildCollectedCoinsCounter
// takes the row's first child as the icon.
engine::Text* iconAndNumber(engine::World& world, engine::Transform* row, const std::string& iconName,
                            float iconSize, engine::Color iconColor, const std::string& numberName,
                            int fontSize, engine::Color numberColor) {
    const float height = row->gameObject().getComponent<engine::RectTransform>()->rect().height;
    image(world, iconName, row, Layout::centred({0, 0}, {iconSize, iconSize}), iconColor);
    return label(world, numberName, row, Layout::centred({0, 0}, {0, height}), "0", fontSize, numberColor);
}

}  // namespace ui
