#include "app/LayoutCheck.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiClip.h"
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using engine::GameObject;
using engine::Rect;

constexpr float kSlackPixels = 1.0f;  // rounding of anchored positions and sizes
constexpr float kFadedOut = 0.002f;   // alphas at or below this show nothing
constexpr float kGapUnits = 8.0f;     // the least room between a label's line and its neighbours

std::string pixels(float value) {
    return std::to_string(static_cast<int>(std::lround(value)));
}

Rect grown(const Rect& r, float by) {
    return Rect::fromMinMax(r.min() - by, r.max() + by);
}

// One element that shows, as the walk meets it.
struct Shown {
    const GameObject* object = nullptr;
    Rect box;  // its rectangle on the screen
    Rect ink;  // what it draws: the picture's box, or the label's line
    bool isText = false;
    bool opaque = false;  // a picture that hides what it covers
    float unit = 1.0f;    // screen pixels per unit of its own
};

class Walk {
  public:
    Walk(engine::Engine& engine, std::optional<Rect> banner) : engine_(engine), banner_(banner) {}

    std::vector<LayoutProblem> run() {
        std::vector<engine::Canvas*> canvases;
        engine::Canvas::collectRootCanvases(engine_, canvases);
        for (engine::Canvas* canvas : canvases) {
            std::vector<Shown> shown;
            visit(canvas->gameObject(), canvas->space(), engine::UiClip::of(*canvas), 1.0f, shown);
        }
        reportCovered();
        return std::move(problems_);
    }

  private:
    // The element itself, when it shows; nothing otherwise.
    std::optional<Shown> element(const GameObject& object, const engine::RectSpace& space,
                                 const engine::UiClip& clip, float alpha) const {
        if (space.isCollapsed() || alpha <= kFadedOut) return std::nullopt;
        Shown shown{&object, space.screenRect(), space.screenRect()};
        shown.unit = std::abs(space.scale.y);
        if (clip.visiblePart(shown.box).isEmpty()) return std::nullopt;
        const auto* label = object.getComponent<engine::Text>();
        if (label && label->isActiveAndEnabled() && !label->text().empty() &&
            label->color().a * alpha > kFadedOut) {
            shown.ink =
                clip.visiblePart(engine::placeText(shown.box, measure(*label, space), label->alignment()));
            shown.isText = true;
            return shown;
        }
        const auto* image = object.getComponent<engine::Image>();
        if (image && image->isActiveAndEnabled() && image->color().a * alpha > kFadedOut) {
            shown.ink = clip.visiblePart(shown.box);
            shown.opaque = image->color().a * alpha >= 1.0f;
            return shown;
        }
        return std::nullopt;
    }

    // The label's line in pixels, at the size it is drawn.
    engine::Vec2 measure(const engine::Text& label, const engine::RectSpace& space) const {
        const auto pixelSize =
            static_cast<int>(std::lround(static_cast<float>(label.fontSize()) * std::abs(space.scale.y)));
        return engine_.renderer().textMetrics().measure(label.text(), pixelSize);
    }

    // Checks the subtree below `object` and adds what shows there to `shownBelow`.
    void visit(const GameObject& object, const engine::RectSpace& space, const engine::UiClip& clip,
               float alpha, std::vector<Shown>& shownBelow) {
        if (!object.activeInHierarchy()) return;
        if (const auto* group = object.getComponent<engine::CanvasGroup>();
            group && group->isActiveAndEnabled())
            alpha *= group->alpha();
        if (alpha <= kFadedOut || space.isCollapsed()) return;
        const engine::UiClip inner = clip.forChildren(object, space);
        std::vector<std::vector<Shown>> children;
        for (const engine::Transform* child : object.transform().children()) {
            const GameObject& next = child->gameObject();
            if (!next.activeInHierarchy()) continue;
            const engine::RectSpace childSpace = engine::uiSpaceOf(next, space);
            std::vector<Shown>& subtree = children.emplace_back();
            if (auto shown = element(next, childSpace, inner, alpha * groupAlpha(next))) {
                check(*shown, inner, childSpace);
                subtree.push_back(*shown);
            }
            visit(next, childSpace, inner, alpha, subtree);
        }
        hideBeneathOpaque(children);
        checkSiblings(children);
        for (const std::vector<Shown>& subtree : children)
            shownBelow.insert(shownBelow.end(), subtree.begin(), subtree.end());
    }

    static float groupAlpha(const GameObject& object) {
        const auto* group = object.getComponent<engine::CanvasGroup>();
        return group && group->isActiveAndEnabled() ? group->alpha() : 1.0f;
    }

    void check(const Shown& shown, const engine::UiClip& clip, const engine::RectSpace& space) {
        if (clip.coversColumn(shown.box)) {  // a backdrop: it covers the whole screen
            noteModalView(shown);
            return;
        }
        if (clip.inColumn && !clip.column.containsRect(shown.box, kSlackPixels))
            report(shown, "outside", "the screen is " + describe(clip.column));
        if (banner_ && banner_->overlaps(clip.visiblePart(shown.box)))
            report(shown, "under the banner", "the banner is " + describe(*banner_));
        checkPressable(shown, clip);
        if (shown.isText) checkFits(shown, space);
    }

    void checkPressable(const Shown& shown, const engine::UiClip& clip) {
        const auto* control = shown.object->getComponent<engine::Selectable>();
        if (!control || !control->isActiveAndEnabled() || !control->isInteractable()) return;
        const engine::Vec2 middle = shown.box.center();
        if (!clip.showsAt(shown.box, middle)) return;  // scrolled away: not meant to be pressed
        const GameObject* hit = engine_.ui().hitTest(middle);
        if (hit && isWithin(*hit, *shown.object)) return;
        covered_.push_back({shown, hit});
    }

    static const GameObject* parentOf(const GameObject& object) {
        const engine::Transform* parent = object.transform().parent();
        return parent ? &parent->gameObject() : nullptr;
    }

    static bool isWithin(const GameObject& object, const GameObject& ancestor) {
        for (const GameObject* o = &object; o; o = parentOf(*o))
            if (o == &ancestor) return true;
        return false;
    }

    // A backdrop that catches presses makes its view modal: what lies beneath it is meant to be out of
    // reach while the view is open (the home screen's fold-out menu stays where it is under a sub-view).
    void noteModalView(const Shown& backdrop) {
        const auto* graphic = backdrop.object->getComponent<engine::Graphic>();
        const GameObject* view = parentOf(*backdrop.object);
        if (graphic && graphic->raycastTarget() && view) modalViews_.push_back(view);
    }

    bool isBeneathModalView(const Shown& shown, const GameObject& hit) const {
        return std::any_of(modalViews_.begin(), modalViews_.end(), [&](const GameObject* view) {
            return isWithin(hit, *view) && !isWithin(*shown.object, *view);
        });
    }

    // Known only once every canvas was walked, as a modal view may be drawn after what it covers.
    void reportCovered() {
        for (const auto& [shown, hit] : covered_) {
            if (hit && isBeneathModalView(shown, *hit)) continue;
            report(shown, "covered", hit ? "by " + hit->path() : "nothing catches the press");
        }
    }

    void checkFits(const Shown& shown, const engine::RectSpace& space) {
        const auto* label = shown.object->getComponent<engine::Text>();
        const engine::Vec2 line = measure(*label, space);
        if (line.x > shown.box.width + kSlackPixels || line.y > shown.box.height + kSlackPixels)
            report(shown, "overflows",
                   "'" + label->text() + "' needs " + pixels(line.x) + " x " + pixels(line.y) + " px, has " +
                       pixels(shown.box.width) + " x " + pixels(shown.box.height));
    }

    // What a later sibling's opaque picture wholly covers does not show.
    static void hideBeneathOpaque(std::vector<std::vector<Shown>>& children) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            for (std::size_t j = i + 1; j < children.size(); ++j) {
                for (const Shown& cover : children[j]) {
                    if (!cover.opaque) continue;
                    std::erase_if(children[i], [&](const Shown& s) { return cover.box.containsRect(s.ink); });
                }
            }
        }
    }

    // A label in one child's subtree against what shows in another's.
    void checkSiblings(const std::vector<std::vector<Shown>>& children) {
        for (std::size_t i = 0; i < children.size(); ++i) {
            for (std::size_t j = 0; j < children.size(); ++j) {
                if (i == j) continue;
                for (const Shown& text : children[i]) {
                    if (!text.isText) continue;
                    for (const Shown& other : children[j]) {
                        if (other.isText && j < i) continue;  // each pair of labels once
                        if (!other.isText && other.box.containsRect(text.ink, kSlackPixels))
                            continue;  // its background
                        if (grown(text.ink, kGapUnits * text.unit).overlaps(other.ink))
                            report(text, "touches", other.object->path());
                    }
                }
            }
        }
    }

    static std::string describe(const Rect& r) {
        return "[" + pixels(r.x) + ", " + pixels(r.y) + ", " + pixels(r.width) + ", " + pixels(r.height) +
               "]";
    }

    void report(const Shown& shown, const std::string& kind, const std::string& detail) {
        problems_.push_back({shown.object->path(), kind, detail, shown.box});
    }

    engine::Engine& engine_;
    std::optional<Rect> banner_;
    std::vector<LayoutProblem> problems_;
    std::vector<std::pair<Shown, const GameObject*>> covered_;  // each with what a press there hits
    std::vector<const GameObject*> modalViews_;
};

}  // namespace

std::vector<LayoutProblem> findLayoutProblems(engine::Engine& engine, std::optional<engine::Rect> banner) {
    return Walk(engine, banner).run();
}
