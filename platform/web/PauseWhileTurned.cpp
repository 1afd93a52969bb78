#include "platform/web/PauseWhileTurned.h"

#include "platform/core/Engine.h"

#include <emscripten.h>

namespace engine::web {

namespace {

// clang-format off
// The page's own rule decides when the overlay shows (a media query of its style sheet): this asks
// the overlay itself rather than a copy of the rule.
EM_JS(int, turnOverlayShown, (), {
    var overlay = document.getElementById('turn');
    return overlay && getComputedStyle(overlay).display !== 'none' ? 1 : 0;
});
// clang-format on

}  // namespace

void PauseWhileTurned::update(Engine& engine) {
    const bool turned = turnOverlayShown() != 0;
    // Held while the overlay shows: a tab hidden and shown again meanwhile resumes the engine.
    if (turned && !engine.paused()) engine.setPaused(true);
    if (turned_ && !turned) engine.setPaused(false);
    turned_ = turned;
}

}  // namespace engine::web
