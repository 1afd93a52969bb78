#pragma once
// The two coin counts: the total, kept in the preference store and read from it on every access, never
// less than 0, and the coins collected in the current level, in memory only.
#include "platform/core/Component.h"

namespace Tarnwick {

class CoinManager : public engine::Component {
  public:
    static constexpr const char* PPK_TOTALCOINS = "TOTALCOINS";

    int initialCoins = 0;  // scene data: the total while the store holds none

    int CollectedCoins() const { return collectedCoins_; }
    int TotalCoins() const;
    // Whether the level's collected coins were claimed into the total (the result screen's claim). A
    // new count of collected coins (a level's start, a lost level) clears it.
    bool CollectedCoinsClaimed() const { return collectedCoinsClaimed_; }
    void MarkCollectedCoinsClaimed() { collectedCoinsClaimed_ = true; }

    void AddTotalCoins(int amount);
    void RemoveTotalCoins(int amount);
    void SetTotalCoins(int amount);
    void AddCollectedCoins(int amount);
    void RemoveCollectedCoins(int amount);
    void SetCollectedCoins(int amount);
    void ResetCollectedCoins();

  private:
    int collectedCoins_ = 0;
    bool collectedCoinsClaimed_ = false;
};

}  // namespace Tarnwick
