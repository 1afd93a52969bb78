#pragma once
// The state of the running level, published by the in-game manager's state-changed event.
// The numbers are fixed: scene data stores them.
#include <cstdint>

namespace Tarnwick {

enum class IngameState : std::int32_t {
    Ingame_Playing = 0,         // the level runs; taps fire while bullets remain
    Ingame_Revive = 1,          // bullets ran out with pieces left; the revive offer is open
    Ingame_GameOver = 2,        // the level is lost; also a fresh manager's state before its level starts
    Ingame_CompletedLevel = 3,  // every piece of every ring is gone
};

}  // namespace Tarnwick
