#pragma once
// The state of the gun. The numbers are fixed: scene data stores them.
#include <cstdint>

namespace Tarnwick {

enum class PlayerState : std::int32_t {
    Player_Prepare = 0,         // before the first frame; the gun does not fire
    Player_Living = 1,          // the gun fires on taps
    Player_Died = 2,            // set only through the gun's PlayerDied()
    Player_CompletedLevel = 3,  // the level is won; the gun no longer fires
};

}  // namespace Tarnwick
