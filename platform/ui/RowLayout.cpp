/*
 * Lays out a row in two passes: the first collects the children that take part with their widths
 * and sums the row's total, the second walks x along the row and writes anchors, size and
 * position. The total must be known first, since the middle and right alignments start from it.
 */
#include "platform/ui/RowLayout.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace engine {

float RowLayout::widthOf(RectTransform& item) const {
    const Text* text = item.gameObject().getComponent<Text>();
    if (text && text->isActiveAndEnabled()) return text->preferredSize().x;
    return item.rect().width;
}

void RowLayout::layout() {
    const RectTransform* own = gameObject().getComponent<RectTransform>();
    if (!own) return;
    items_.clear();
    widths_.clear();
    float total = 0.0f;
    for (Transform* child : transform().children()) {
        if (!child->gameObject().activeSelf()) continue;
        RectTransform* item = child->gameObject().getComponent<RectTransform>();
        if (!item) continue;
        if (!items_.empty()) total += spacing_;
        items_.push_back(item);
        widths_.push_back(widthOf(*item));
        total += widths_.back();
    }
    const float room = own->rect().width;
    // The left end of the row, measured from the element's middle. With room 300 and total 200 it
    // is -150 for Left, -50 for Right and -100 for Centre.
    float x = alignment_ == Alignment::Left    ? -room * 0.5f
              : alignment_ == Alignment::Right ? room * 0.5f - total
                                               : -total * 0.5f;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        RectTransform& item = *items_[i];
        const float width = widths_[i];
        // The height is read before the anchors and size change, as rect() depends on both.
        const Vec2 size{width, item.rect().height};
        const Vec2 position{x + width * item.pivot().x, (item.pivot().y - 0.5f) * size.y};
        item.setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        item.setSizeDelta(size);
        if (item.anchoredPosition() != position) item.setAnchoredPosition(position);
        x += width + spacing_;
    }
}

}  // namespace engine
