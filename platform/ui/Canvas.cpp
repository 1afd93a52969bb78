/*
 * Works out how a canvas maps onto the display, and which canvases are drawn in which order. Scale
 * and rectangle are computed from the display's size on each call, so a resized window needs no
 * update step here. The drawing list comes from a walk over the trees of both scenes, followed by
 * a sort.
 */
#include "platform/ui/Canvas.h"

#include "platform/base/InsertionSort.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
void collectUnder(Transform& node, std::vector<Canvas*>& out) {
    GameObject& object = node.gameObject();
    if (!object.activeInHierarchy()) return;
    if (Canvas* canvas = object.getComponent<Canvas>()) {
        // A disabled canvas is left out, yet the walk still stops here, so canvases nested below
        // it are not collected either.
        if (canvas->isActiveAndEnabled()) out.push_back(canvas);
        return;  // canvases below it are part of it
    }
    for (Transform* child : node.children()) collectUnder(*child, out);
}
}  // namespace

void Canvas::setReferenceResolution(Vec2 resolution) {
    referenceResolution_ = glm::max(resolution, Vec2{1.0f});
}

Vec2 Canvas::screenPixels() const {
    const Display& display = engine().display();
    // A side of 0 would put log2(0) into scaleFactor() and a division by zero into
    // RectSpace::screen().
    return {std::max(display.width, 1), std::max(display.height, 1)};
}

float Canvas::scaleFactor() const {
    const Vec2 ratio = screenPixels() / referenceResolution_;
    if (scaleMode_ == ScaleMode::FitInside) return std::min(ratio.x, ratio.y);
    // With a 720 x 1280 reference, a 1440 x 1280 screen and match 0.5, the ratios are 2 and 1,
    // their logarithms 1 and 0, and the scale 2^0.5, about 1.41.
    return std::exp2(std::lerp(std::log2(ratio.x), std::log2(ratio.y), match_));
}

RectSpace Canvas::space() const {
    const Vec2 screen = screenPixels();
    RectSpace whole = RectSpace::screen(screen, scaleFactor());
    // Origin and scale already fit; only the rectangle shrinks from the whole screen to the
    // reference size around the same centre.
    if (scaleMode_ == ScaleMode::FitInside) {
        const Vec2 half = referenceResolution_ * 0.5f;
        whole.rect = {-half.x, -half.y, referenceResolution_.x, referenceResolution_.y};
    }
    return whole;
}

Rect Canvas::screenBounds() const {
    const Vec2 screen = screenPixels();
    return {0.0f, 0.0f, screen.x, screen.y};
}

bool Canvas::isRootCanvas() const {
    const Transform* parent = transform().parent();
    return !parent || !parent->gameObject().getComponentInParent<Canvas>();
}

void Canvas::collectRootCanvases(Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    for (Scene* scene : {&engine.world().activeScene(), &engine.world().persistentScene()}) {
        for (Transform* root : scene->roots()) collectUnder(*root, out);
    }
    // Only the sorting order is compared, so ties rely on the sort keeping the collected order:
    // active scene first, then tree order.
    insertionSort(out,
                  [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
}

}  // namespace engine
