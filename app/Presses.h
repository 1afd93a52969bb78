#pragma once
// Where a finger would press a UI button, and why it could not: the scripted driver and the bot press
// buttons only as a player could, never one that is inactive, not interactable, off the screen at its
// middle (an item of a list scrolled out of sight) or covered there by another element (a lock panel
// drawn over an unlock button, a dialog over the screen beneath).
#include "platform/base/Math.h"

#include <string>

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

struct PressPoint {
    engine::Vec2 point{0.0f};  // screen pixels: the middle of the button
    std::string error;         // why it cannot be pressed; empty when it can
};

// `name` only names the button in the error.
PressPoint buttonPressPoint(engine::Engine& engine, const engine::GameObject& button,
                            const std::string& name);
// Presses the button at `path` (see ObjectPaths.h) in the next frame when a finger could; returns
// whether it did.
bool tapButton(engine::Engine& engine, const std::string& path);
// Whether a finger can press at `point` (screen pixels): whether it is on the display.
bool onScreen(engine::Engine& engine, engine::Vec2 point);
// Whether a press at `point` lands on `object` or one of its descendants.
bool reaches(engine::Engine& engine, engine::Vec2 point, const engine::GameObject& object);
