/*
 * Sets up a headless engine with a single canvas and turns pointer actions into whole frames, so
 * that a test can act and check the outcome on the next line. Elements are built in layers: a
 * button is an image with a button component, and an image is an element with an image component.
 * The press helpers queue their input and then run one frame, in that order, because the frame is
 * what consumes it. Clicks are counted by button name, so buttons sharing a name share a count.
 */
#pragma once
// A stage for the user-interface tests: an engine with one canvas, helpers to put elements on it and to
// press the screen.
#include "platform/factory/StandardEngine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace uitest {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr Vec2 kCentre{360.0f, 640.0f};  // of the default 720 × 1280 screen

inline void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// An engine with one canvas and helpers to put elements on it and to press the screen.
struct Stage {
    explicit Stage(Display display = {}) {
        engine.display() = display;
        canvas = engine.world().createObject("Canvas");
        canvas->addComponent<Canvas>();
    }

    RectTransform* element(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
        GameObject* object = engine.world().createObject(std::move(name), &parent.transform());
        auto* rect = object->addComponent<RectTransform>();
        rect->setAnchoredPosition(position);
        rect->setSizeDelta(size);
        return rect;
    }
    Image* image(GameObject& parent, std::string name, Vec2 position, Vec2 size) {
        return element(parent, std::move(name), position, size)->gameObject().addComponent<Image>();
    }
    Button* button(GameObject& parent, const std::string& name, Vec2 position, Vec2 size) {
        GameObject& object = image(parent, name, position, size)->gameObject();
        auto* added = object.addComponent<Button>();
        // The name is copied into the handler, but the stage is held by address, so a stage must
        // stay where it was built while its buttons can be clicked.
        added->onClick.push_back([this, name] { ++clicks[name]; });
        return added;
    }

    void run(std::function<void(Input&)> feed) {
        feed(engine.input());
        engine.runFrame(kFrame);
    }
    void tap(Vec2 point) {
        run([point](Input& input) { input.queueTap(point); });
    }
    void press(Vec2 point) {
        run([point](Input& input) { input.queuePointerDown(point); });
    }
    void move(Vec2 point) {
        run([point](Input& input) { input.queuePointerMove(point); });
    }
    void release(Vec2 point) {
        run([point](Input& input) { input.queuePointerUp(point); });
    }

    StandardEngine engine;
    GameObject* canvas = nullptr;
    std::map<std::string, int> clicks;
};

}  // namespace uitest
