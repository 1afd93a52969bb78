#pragma once
// Turns SDL events into the engine's input and app calls: the mouse and real touches as the one
// primary pointer (never both for one press), window focus, the window being hidden (a browser tab in
// the background) and the app going to the background as pause and resume, the window closing as a
// quit request, typed text for the focused text field, Escape and a phone's back key as the back key.
//
// SDL is told not to turn touches into mouse events or the reverse (see SdlWindow); mouse events that
// SDL still marks as coming from a touch are dropped all the same, so one tap is one press.
// Positions become screen pixels with the origin at the bottom left: mouse events arrive in window
// points (fewer than pixels on high-density screens), touches as fractions of the window.
//
// Pure translation: tests feed it synthesised events without any window.
#include "platform/base/Math.h"

#include <cstdint>
#include <functional>
#include <optional>

union SDL_Event;
struct SDL_WindowEvent;
struct SDL_KeyboardEvent;

namespace engine {

class Engine;

class SdlInputTranslator {
  public:
    // Offered every press first (screen pixels); true means it was taken (an advert's close control or
    // an advert covering the game), and the whole press then stays away from the game.
    using PressFilter = std::function<bool(Vec2 screenPoint)>;

    explicit SdlInputTranslator(Engine& engine) : engine_(engine) {}

    void setPressFilter(PressFilter filter) { pressFilter_ = std::move(filter); }
    // The window's size in points; the engine's display holds its size in pixels.
    void setWindowSize(int width, int height);

    void handle(const SDL_Event& event);
    // The app-lifecycle events that must be handled at once (from SDL's event filter), as a phone
    // gives no time after them. True when `event` was one of them.
    bool handleLifecycle(const SDL_Event& event);

  private:
    enum class Source { None, Mouse, Finger };

    void handleWindowEvent(const SDL_WindowEvent& event);
    void handleKey(const SDL_KeyboardEvent& event);
    void press(Source source, Vec2 point);
    void move(Source source, Vec2 point);
    void release(Source source, Vec2 point);
    Vec2 fromWindowPoint(int x, int y) const;
    Vec2 fromTouch(float x, float y) const;

    Engine& engine_;
    PressFilter pressFilter_;
    int windowWidth_ = 0;  // 0: same as the display
    int windowHeight_ = 0;
    Source holder_ = Source::None;        // who holds the pointer down
    std::optional<std::int64_t> finger_;  // SDL_FingerID
    bool pressTaken_ = false;             // the press in progress went to the filter
};

}  // namespace engine
