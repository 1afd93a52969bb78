#pragma once
// The program's loop in the browser: the page's animation frames call the frame function, as the
// browser must have control back after every frame (a loop of our own would freeze the page). The
// page paces the frames to the screen's refresh and stops them while the tab is hidden.
//
// For the page (and the browser test), the loop keeps window.spinshotFrames: `firstMs`, the page's
// clock (performance.now()) when the first frame was drawn, and `log`, [interval, work] in milliseconds
// for each of the last frames drawn: the time since the frame before and the time the frame itself took.
// The first frame is also told in the log, so that a test can wait for it without touching the page,
// and to the page as the window event "spinshot-first-frame", which ends its loading screen.
#include <functional>

namespace engine::web {

class BrowserMainLoop {
  public:
    // Returns whether it drew a frame (false while the game is still getting ready).
    using Frame = std::function<bool()>;

    // Hands the program to the browser: `frame` runs once per animation frame from now on, and this
    // never returns (the stack below it stays as it is, so what it refers to stays alive).
    [[noreturn]] static void run(Frame frame);
};

}  // namespace engine::web
