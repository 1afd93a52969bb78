#pragma once
// Pointer input: the first touch or the left mouse button, as one primary pointer; and the back key
// (Escape on a keyboard, a phone's back key).
// Positions are screen pixels with the origin at the bottom left. Backends (the SDL window, the
// scripted driver, the bot, tests) queue events; the frame loop turns the queue into this frame's state.
#include "platform/base/Math.h"

#include <vector>

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    Vec2 position{0.0f};
};

class Input {
  public:
    // --- this frame -------------------------------------------------------------------------------
    bool pointerWentDown() const { return wentDown_; }  // at least one press began during this frame
    bool pointerWentUp() const { return wentUp_; }
    bool pointerHeld() const { return held_; }
    Vec2 pointerPosition() const { return position_; }  // of the frame's first press, else the latest
    const std::vector<PointerEvent>& frameEvents() const { return frameEvents_; }
    bool backWentDown() const { return backWentDown_; }  // the back key was pressed during this frame

    // --- feeding it -------------------------------------------------------------------------------
    void queuePointerDown(Vec2 position) { queued_.push_back({PointerEvent::Kind::Down, position}); }
    void queuePointerMove(Vec2 position) { queued_.push_back({PointerEvent::Kind::Move, position}); }
    void queuePointerUp(Vec2 position) { queued_.push_back({PointerEvent::Kind::Up, position}); }
    // A press and release at one point, both in the next frame.
    void queueTap(Vec2 position) {
        queuePointerDown(position);
        queuePointerUp(position);
    }

    void queueBack() { backQueued_ = true; }

    // Called by the frame loop at the start of a frame.
    void beginFrame();

  private:
    std::vector<PointerEvent> queued_;
    std::vector<PointerEvent> frameEvents_;
    Vec2 position_{0.0f};
    bool wentDown_ = false;
    bool wentUp_ = false;
    bool held_ = false;
    bool backQueued_ = false;
    bool backWentDown_ = false;
};

}  // namespace engine
