/*
 * Reduces SDL's mouse and touch streams to one pointer and passes other events on to the engine.
 * handle() lets handleLifecycle() take its events first, then converts positions to screen pixels
 * and runs them through press(), move() and release(). Those three share holder_, which lets only
 * the source that began a press continue it, and pressTaken_, which hides a filtered press from
 * the game until it ends.
 */
#include "platform/sdl/SdlInputTranslator.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiEventSystem.h"

#include <SDL.h>

namespace engine {

void SdlInputTranslator::setWindowSize(int width, int height) {
    windowWidth_ = width;
    windowHeight_ = height;
}

// Scales window points to pixels and flips y. The half moves to the middle of a point: with a 450
// x 800 window on a 900 x 1600 display, point (0, 0) becomes (1, 1599).
Vec2 SdlInputTranslator::fromWindowPoint(int x, int y) const {
    const Display& display = engine_.display();
    const float sx =
        windowWidth_ > 0 ? static_cast<float>(display.width) / static_cast<float>(windowWidth_) : 1.0f;
    const float sy =
        windowHeight_ > 0 ? static_cast<float>(display.height) / static_cast<float>(windowHeight_) : 1.0f;
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(display.height) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL measures the fraction from the top, so y is flipped: 0.25 on a display 1600 high becomes
// 1200.
Vec2 SdlInputTranslator::fromTouch(float x, float y) const {
    const Display& display = engine_.display();
    return {x * static_cast<float>(display.width), (1.0f - y) * static_cast<float>(display.height)};
}

void SdlInputTranslator::press(Source source, Vec2 point) {
    if (holder_ != Source::None) return;  // a second pointer while one is down is not the finger
    holder_ = source;
    // The filter is asked once, at the start of the press. holder_ is set even when it takes the
    // press, so a second pointer cannot slip through to the game meanwhile.
    pressTaken_ = pressFilter_ && pressFilter_(point);
    if (!pressTaken_) engine_.input().queuePointerDown(point);
}

void SdlInputTranslator::move(Source source, Vec2 point) {
    // Mouse motion with no button held stops here too, as holder_ is then None; the game gets no
    // hover moves.
    if (holder_ != source || pressTaken_) return;
    engine_.input().queuePointerMove(point);
}

void SdlInputTranslator::release(Source source, Vec2 point) {
    if (holder_ != source) return;
    holder_ = Source::None;
    finger_.reset();
    // pressTaken_ must be read before it is cleared: the game gets an up only for a press whose
    // down it was given.
    if (!pressTaken_) engine_.input().queuePointerUp(point);
    pressTaken_ = false;
}

void SdlInputTranslator::handle(const SDL_Event& event) {
    // With SdlWindow attached, its event filter has already handled these events and dropped them
    // from the queue; this call serves events fed in directly.
    if (handleLifecycle(event)) return;
    switch (event.type) {
        case SDL_QUIT:
            engine_.requestQuit();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(event.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                press(Source::Mouse, fromWindowPoint(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID)
                move(Source::Mouse, fromWindowPoint(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
                release(Source::Mouse, fromWindowPoint(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
            // Checked before finger_ is written: a second finger would otherwise replace the
            // stored id, the first finger's lift would no longer match, and the pointer would stay
            // held.
            if (holder_ == Source::None) {
                finger_ = event.tfinger.fingerId;
                press(Source::Finger, fromTouch(event.tfinger.x, event.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            // An empty finger_ equals no id, so fingers that did not start the press are ignored.
            if (finger_ == event.tfinger.fingerId)
                move(Source::Finger, fromTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (finger_ == event.tfinger.fingerId)
                release(Source::Finger, fromTouch(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_TEXTINPUT:
            engine_.ui().typeText(event.text.text);
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        default:
            break;
    }
}

// Runs both from SDL's event filter and from handle(). Returning true makes the filter drop the
// event, so window events such as focus and size changes must return false to reach
// handleWindowEvent().
bool SdlInputTranslator::handleLifecycle(const SDL_Event& event) {
    // A browser tab that is hidden stops drawing frames at once, and may be closed without another
    // one: its pause and the save it makes durable cannot wait for the next pumpEvents().
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_HIDDEN) {
        engine_.setPaused(true);
        return true;
    }
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SHOWN) {
        engine_.setPaused(false);
        return true;
    }
    switch (event.type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            engine_.setPaused(true);
            return true;
        // Consumed without resuming; the game stays paused until the app has actually entered the
        // foreground.
        case SDL_APP_WILLENTERFOREGROUND:
            return true;
        case SDL_APP_DIDENTERFOREGROUND:
            engine_.setPaused(false);
            return true;
        case SDL_APP_TERMINATING:
            engine_.setPaused(true);  // makes the save durable while there is still time
            engine_.requestQuit();
            return true;
        default:
            return false;
    }
}

void SdlInputTranslator::handleWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            engine_.setPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            engine_.setPaused(false);
            break;
        case SDL_WINDOWEVENT_CLOSE:
            engine_.requestQuit();
            break;
        // Only the size in points is stored here. SdlWindow::pumpEvents() then refreshes the
        // display's pixel size, and fromWindowPoint() needs both to agree.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            setWindowSize(event.data1, event.data2);
            break;
        default:
            break;
    }
}

void SdlInputTranslator::handleKey(const SDL_KeyboardEvent& event) {
    // A phone's back key arrives as AC Back; a held key's repeats are not presses of their own.
    if ((event.keysym.sym == SDLK_ESCAPE || event.keysym.sym == SDLK_AC_BACK) && !event.repeat)
        engine_.input().queueBack();
    // Backspace and Enter do not arrive as SDL_TEXTINPUT, so they are handled as keys. Repeats
    // count for Backspace, so holding it keeps deleting.
    if (event.keysym.sym == SDLK_BACKSPACE) engine_.ui().deleteBackward();
    if (event.keysym.sym == SDLK_RETURN || event.keysym.sym == SDLK_KP_ENTER) engine_.ui().submit();
}

}  // namespace engine
