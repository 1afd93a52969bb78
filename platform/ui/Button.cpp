/*
 * Runs the click handlers from a copy of the list, skipping empty ones, so a handler may change
 * onClick without upsetting the loop.
 */
#include "platform/ui/Button.h"

namespace engine {

void Button::click() {
    const std::vector<std::function<void()>> handlers = onClick;
    for (const auto& handler : handlers) {
        if (handler) handler();
    }
}

}  // namespace engine
