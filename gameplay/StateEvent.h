#pragma once
// The process-wide state events of a level start with one handler that does nothing, so that they
// always hold a handler and can be raised without a check.
#include "platform/base/Event.h"

template <class State>
engine::Event<State> MakeStateEvent() {
    engine::Event<State> event;
    event.subscribe(nullptr, [](State) {});
    return event;
}
