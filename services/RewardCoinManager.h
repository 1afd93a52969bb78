#pragma once
// Animated coin changes: each request counts a coin counter to its new value over half a second
// (ease-out), after a delay, as a frame task on the long-lived registry object.
#include "platform/Component.h"

namespace Tarnwick {

class RewardCoinManager : public engine::Component {
public:
    void RewardTotalCoins(int amount, float delay);
    void RemoveTotalCoins(float delay, int amount);
    void RewardCollectedCoins(int amount, float delay);
    void RemoveCollectedCoins(float delay);
};

}  // namespace Tarnwick
