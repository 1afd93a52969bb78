#pragma once
// A UI button: a press and a release on it (see UiEventSystem) call its click handlers in order.
#include "platform/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine {

class Button : public Selectable {
  public:
    std::vector<std::function<void()>> onClick;  // called in order by click()

    // Calls every handler, even when the button is not interactable: tools and tests use it directly.
    // Handlers added or removed by a handler take effect from the next click.
    void click();
    void pointerClick() override { click(); }
};

}  // namespace engine
