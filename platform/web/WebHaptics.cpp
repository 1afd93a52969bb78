/*
 * Converts a vibration's length to whole milliseconds for the browser, at most ten seconds: 0.25
 * becomes 250.
 */
#include "platform/web/WebHaptics.h"

#include <emscripten.h>

#include <algorithm>

namespace engine::web {

namespace {

// clang-format off
EM_JS(void, vibrateThePage, (int milliseconds), {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
});
// clang-format on

}  // namespace

void WebHaptics::vibrate(float seconds, float strength) {
    // Written as negated comparisons so that NaN returns here too, before the cast to int.
    if (!(seconds > 0.0f) || !(strength > 0.0f)) return;
    vibrateThePage(static_cast<int>(std::min(seconds, 10.0f) * 1000.0f));
}

}  // namespace engine::web
