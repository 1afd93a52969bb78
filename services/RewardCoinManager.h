#pragma once
// Animated coin changes: each request counts a coin counter to its new value over half a second
// (ease-out), after a delay, as a frame task on the long-lived registry object.
//
// Every count moves its counter by its own change only: each step adds the difference between what
// the count has reached and what it had already added. A count on its own therefore writes exactly
// the values of an absolute count from its start value to its end value, and counts that overlap on
// the same counter all arrive in full. The part of a total-coin change that has not reached the total
// yet is kept in the store under PPK_PENDINGCOINS from the moment of the request, so a program that
// ends during a count loses nothing: the next run's registry adds it to the total.
#include "platform/core/Component.h"

#include <cstdint>

namespace Tarnwick {

class CoinManager;

class RewardCoinManager : public engine::Component {
  public:
    static constexpr const char* PPK_PENDINGCOINS = "TOTALCOINS_PENDING";  // int: requested, not yet counted
    static constexpr float kCountingTime = 0.5f;                           // seconds of one count

    void RewardTotalCoins(int amount, float delay);
    void RemoveTotalCoins(float delay, int amount);
    void RewardCollectedCoins(int amount, float delay);
    void RemoveCollectedCoins(float delay);

    // The total as it will stand once every count in progress has arrived: a purchase checks its
    // price against this, so that one still counting down is never spent twice.
    int FinalTotalCoins() const;
    // What counts still in progress will yet add to the collected coins (a doubling that is counting up).
    int CollectedCoinsToCome() const;

    // Adds to the total what counts of an earlier run requested but never counted. The registry calls
    // it once, when it becomes the registry of the run.
    void SettleUnfinishedCounts();

  protected:
    // The counts die with the component; their outstanding changes are applied at once instead.
    void onDisable() override;

  private:
    enum class Counter { Total, Collected };
    struct Count {
        Counter counter;
        bool toZero;  // the collected-coins removal: its change is known only when it starts counting
        int amount;
    };

    engine::Task CRRewardingTotalCoins(int amount, float delay);
    engine::Task CRRemovingTotalCoins(int amount, float delay);
    engine::Task CRRewardingCollectedCoins(int amount, float delay);
    engine::Task CRRemoveCollectedCoins(float delay);
    engine::Task CRCounting(Count count, float delay);

    void StartCount(Count count, engine::Task task);
    void PlayRewardedSound();
    void Expect(Counter counter, std::int64_t change);
    void Apply(Counter counter, std::int64_t change);
    int Read(Counter counter) const;
    Tarnwick::CoinManager* Coins() const;

    std::int64_t outstandingTotal_ = 0;      // requested by this component's counts, not yet on the total
    std::int64_t outstandingCollected_ = 0;  // the same for the collected coins
};

}  // namespace Tarnwick
