/*
 * Registers a listener that turns the first touch end or click into one fullscreen request, then
 * locks the screen to portrait once that is granted.
 */
#include "platform/web/FullscreenOnTouch.h"

#include <emscripten.h>

namespace engine::web {

namespace {

// clang-format off
EM_JS(void, askOnFirstGesture, (), {
    var root = document.documentElement;
    var request = root.requestFullscreen || root.webkitRequestFullscreen;
    var installed = window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
    if (!request || installed) return;
    var gestures = ['touchend', 'click'];
    var options = {capture: true, passive: true};
    function ask() {
        // Removed before asking, so the click that browsers send after a touchend does not ask
        // again, and neither does a refusal.
        gestures.forEach(function(name) { document.removeEventListener(name, ask, options); });
        var asked = request.call(root, {navigationUI: 'hide'});
        // Prefixed versions may return no promise; without one there is no moment to wait for, so
        // the portrait lock is skipped.
        if (!asked || !asked.then) return;
        asked.then(function() {
            // In fullscreen a phone's browser may also hold the screen upright, as an installed game is.
            if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(function() {});
        }, function(error) { out('[info] Fullscreen: refused by the browser (' + error.message + ')'); });
    }
    gestures.forEach(function(name) { document.addEventListener(name, ask, options); });
});
// clang-format on

}  // namespace

void fullscreenOnFirstTouch() {
    askOnFirstGesture();
}

}  // namespace engine::web
