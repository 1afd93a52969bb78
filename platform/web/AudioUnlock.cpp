/*
 * Hangs one shared listener on five document events; each gesture asks SDL's audio context to
 * resume, until one finds it running and removes the listener from them all.
 */
#include "platform/web/AudioUnlock.h"

#include <emscripten.h>

namespace engine::web {

namespace {

// clang-format off
EM_JS(void, resumeOnGestures, (), {
    var gestures = ['touchend', 'pointerup', 'mouseup', 'click', 'keydown'];
    var options = {capture: true, passive: true};
    function resume() {
        var context = Module['SDL2'] && Module['SDL2'].audioContext;
        if (!context) return;  // sound not opened yet
        // resume() takes effect later, so the listeners stay until a later gesture sees it worked.
        if (context.state === 'running') {
            gestures.forEach(function(name) { document.removeEventListener(name, resume, options); });
            return;
        }
        context.resume();
    }
    gestures.forEach(function(name) { document.addEventListener(name, resume, options); });
});
// clang-format on

}  // namespace

void unlockAudioOnGestures() {
    resumeOnGestures();
}

}  // namespace engine::web
