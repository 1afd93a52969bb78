/*
 * Finds out whether a finger could press a button at its middle, and queues the tap if so.
 * tapButton looks the object up by path, buttonPressPoint tests it and words the reason for a
 * refusal, and onScreen and reaches answer the two questions about the point itself. Nothing is
 * kept between calls, so the answer holds for the interface as it stands at that moment.
 */
#include "app/Presses.h"

#include "app/ObjectPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

#include <cmath>

namespace {

std::string pixelsText(engine::Vec2 point) {
    return "x " + std::to_string(static_cast<int>(std::lround(point.x))) + ", y " +
           std::to_string(static_cast<int>(std::lround(point.y)));
}

}  // namespace

// The far edges are outside: on a display 1080 wide, x 1079.9 is on the screen and x 1080 is not.
bool onScreen(engine::Engine& engine, engine::Vec2 point) {
    const engine::Display& display = engine.display();
    return point.x >= 0.0f && point.y >= 0.0f && point.x < static_cast<float>(display.width) &&
           point.y < static_cast<float>(display.height);
}

bool reaches(engine::Engine& engine, engine::Vec2 point, const engine::GameObject& object) {
    // Climbs from the element hit through its parents, so a press on a label inside a button
    // counts as the button's; hitting the button's own parent, or nothing, does not.
    for (const engine::GameObject* o = engine.ui().hitTest(point); o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (o == &object) return true;
    }
    return false;
}

PressPoint buttonPressPoint(engine::Engine& engine, const engine::GameObject& object,
                            const std::string& name) {
    PressPoint press;
    const auto* button = object.getComponent<engine::Button>();
    const auto* rect = object.getComponent<engine::RectTransform>();
    if (!button || !rect) {
        // The first reason found is the one reported. In these first three cases `point` stays at
        // 0, 0, so callers look at `error` before using it.
        press.error = "'" + name + "' is not a button";
    } else if (!object.activeInHierarchy()) {
        press.error = "button '" + name + "' is inactive";
    } else if (!button->isInteractable()) {
        press.error = "button '" + name + "' is not interactable";
    } else {
        press.point = rect->screenRect().center();
        if (!onScreen(engine, press.point))
            press.error =
                "button '" + name + "' is off the screen: its middle is at " + pixelsText(press.point);
        else if (!reaches(engine, press.point, object))
            press.error = "button '" + name + "' is covered at that point";
    }
    return press;
}

bool tapButton(engine::Engine& engine, const std::string& path) {
    const PathLookup lookup = findByPathOrTail(engine.world(), path);
    // Refusals are silent, so a caller may simply try again each frame, as ModelPlayer does with
    // the revive button.
    if (!lookup.object) return false;
    const PressPoint press = buttonPressPoint(engine, *lookup.object, path);
    if (!press.error.empty()) return false;
    engine.input().queueTap(press.point);
    return true;
}
