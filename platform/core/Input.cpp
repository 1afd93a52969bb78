/*
 * Turns the queued events into one frame's state. With down at A, move to B and up at C in one
 * frame, both edge flags are set, held ends false and the position stays A, because the first
 * press freezes it.
 */
#include "platform/core/Input.h"

namespace engine {

void Input::beginFrame() {
    frameEvents_.swap(queued_);
    queued_.clear();
    wentDown_ = false;
    wentUp_ = false;
    backWentDown_ = backQueued_;
    backQueued_ = false;
    for (const PointerEvent& event : frameEvents_) {
        switch (event.kind) {
            case PointerEvent::Kind::Down:
                if (!wentDown_) position_ = event.position;
                wentDown_ = true;
                held_ = true;
                break;
            case PointerEvent::Kind::Move:
                if (!wentDown_) position_ = event.position;
                break;
            case PointerEvent::Kind::Up:
                if (!wentDown_) position_ = event.position;
                wentUp_ = true;
                held_ = false;
                break;
        }
    }
}

}  // namespace engine
