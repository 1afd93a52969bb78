/*
 * Pays coin changes into CoinManager in small steps over several frames and tracks what is still
 * to come. A request books its amount with Expect(), then a task delivers it through Apply(),
 * which takes each step off the outstanding sum. For the total, the amount still owed is also kept
 * in the preference store, so SettleUnfinishedCounts() can pay out what an earlier run left
 * uncounted. onDisable() delivers the outstanding amounts at once.
 */
#include "services/RewardCoinManager.h"

#include "data/EasyType.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <limits>

namespace Tarnwick {

namespace {

// Sums and negations are done in 64 bits and brought back here, so they stop at the edge of int
// instead of overflowing.
int clampToInt(std::int64_t value) {
    return static_cast<int>(
        std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// --- requests -------------------------------------------------------------------------------------------

void RewardCoinManager::RewardTotalCoins(int amount, float delay) {
    PlayRewardedSound();
    StartCount({Counter::Total, false, amount}, CRRewardingTotalCoins(amount, delay));
}

void RewardCoinManager::RemoveTotalCoins(float delay, int amount) {
    // Widened before the minus sign, as the negative of the lowest int does not fit in an int.
    StartCount({Counter::Total, false, clampToInt(-std::int64_t{amount})},
               CRRemovingTotalCoins(amount, delay));
}

void RewardCoinManager::RewardCollectedCoins(int amount, float delay) {
    PlayRewardedSound();
    StartCount({Counter::Collected, false, amount}, CRRewardingCollectedCoins(amount, delay));
}

void RewardCoinManager::RemoveCollectedCoins(float delay) {
    // The amount stays 0 here because the size of the change is known only when the count begins,
    // after the delay.
    StartCount({Counter::Collected, true, 0}, CRRemoveCollectedCoins(delay));
}

int RewardCoinManager::FinalTotalCoins() const {
    // What the total will be when all running counts have ended. With 100 coins, a reward of 50
    // and 20 of it counted, this is 120 + 30 = 150.
    return clampToInt(std::int64_t{Read(Counter::Total)} + outstandingTotal_);
}

void RewardCoinManager::StartCount(Count count, engine::Task task) {
    // Expected before the task's first step, which runs inside startTask.
    if (!count.toZero) Expect(count.counter, count.amount);
    if (startTask(std::move(task))) return;
    // An inactive component has no frames to count in: the change arrives at once instead.
    Apply(count.counter, count.toZero ? -std::int64_t{Read(count.counter)} : count.amount);
}

// --- counting -------------------------------------------------------------------------------------------

engine::Task RewardCoinManager::CRRewardingTotalCoins(int amount, float delay) {
    return CRCounting({Counter::Total, false, amount}, delay);
}

engine::Task RewardCoinManager::CRRemovingTotalCoins(int amount, float delay) {
    return CRCounting({Counter::Total, false, clampToInt(-std::int64_t{amount})}, delay);
}

engine::Task RewardCoinManager::CRRewardingCollectedCoins(int amount, float delay) {
    return CRCounting({Counter::Collected, false, amount}, delay);
}

engine::Task RewardCoinManager::CRRemoveCollectedCoins(float delay) {
    return CRCounting({Counter::Collected, true, 0}, delay);
}

engine::Task RewardCoinManager::CRCounting(Count count, float delay) {
    co_await engine::waitSeconds(delay);
    // The start is the counter's value now, not at the request: other changes may have come between.
    const int start = Read(count.counter);
    std::int64_t change = count.amount;
    if (count.toZero) {
        change = -std::int64_t{start};
        // Booked only now that the size is known: 30 collected coins give a change of -30.
        Expect(count.counter, change);
    }
    const float startValue = static_cast<float>(start);
    const float endValue = static_cast<float>(start + change);
    std::int64_t reached = 0;  // what this count has added to the counter so far
    float elapsed = 0.0f;
    while (elapsed < kCountingTime) {
        // Time is added before the step is worked out, so the first step already moves the counter
        // if the frame took any time.
        elapsed += engine().clock().deltaTime();
        const float fraction = std::min(elapsed / kCountingTime, 1.0f);
        const float eased = EasyType::MatchedLerpType(LerpType::EaseOutQuad, fraction);
        // The last step lands on the whole change, also where floats could not hold the end exactly.
        const std::int64_t next =
            fraction >= 1.0f
                ? change
                : static_cast<std::int64_t>(startValue + (endValue - startValue) * eased) - start;
        // Adds only the difference from the last step, 17 if 20 of those 37 were already
        // delivered. Setting the counter outright would wipe out changes made by others or by a
        // parallel count.
        Apply(count.counter, next - reached);
        reached = next;
        co_await engine::nextFrame();
    }
}

void RewardCoinManager::onDisable() {
    // The amount is passed by value, so Apply() can bring the outstanding sum down to 0 while
    // using it.
    if (outstandingTotal_ != 0) Apply(Counter::Total, outstandingTotal_);
    if (outstandingCollected_ != 0) Apply(Counter::Collected, outstandingCollected_);
}

int RewardCoinManager::CollectedCoinsToCome() const {
    return clampToInt(outstandingCollected_);
}

// Must run before new counts of the total begin: the pending entry also includes what running
// counts still owe, and they would deliver that a second time.
void RewardCoinManager::SettleUnfinishedCounts() {
    engine::PreferenceStore& store = engine().preferences();
    const int pending = store.getInt(PPK_PENDINGCOINS, 0);
    CoinManager* coins = Coins();
    // Without a CoinManager the entry stays untouched, so the coins can still be settled by a
    // later call.
    if (pending == 0 || !coins) return;
    coins->AddTotalCoins(pending);
    store.setInt(PPK_PENDINGCOINS, 0);
}

// --- bookkeeping ----------------------------------------------------------------------------------------

void RewardCoinManager::Expect(Counter counter, std::int64_t change) {
    if (counter == Counter::Collected) {
        outstandingCollected_ += change;
        return;
    }
    outstandingTotal_ += change;
    engine::PreferenceStore& store = engine().preferences();
    store.setInt(PPK_PENDINGCOINS, clampToInt(store.getInt(PPK_PENDINGCOINS, 0) + change));
    // A claim, a daily reward, a gift or a purchase: saved with the rest of its frame's writes.
    store.commitAtEndOfFrame();
}

void RewardCoinManager::Apply(Counter counter, std::int64_t change) {
    CoinManager* coins = Coins();
    // With nowhere to deliver to, the books stay as they are and the amount remains owed.
    if (!coins) return;
    // The counter and the pending entry change in the same frame, so the store commits them together.
    if (counter == Counter::Collected) {
        coins->AddCollectedCoins(clampToInt(change));
        outstandingCollected_ -= change;
        return;
    }
    coins->AddTotalCoins(clampToInt(change));
    outstandingTotal_ -= change;
    engine::PreferenceStore& store = engine().preferences();
    // Takes off just this step, as other counts may share the entry: 50 pending and a step of 17
    // leave 33.
    store.setInt(PPK_PENDINGCOINS, clampToInt(store.getInt(PPK_PENDINGCOINS, 0) - change));
}

int RewardCoinManager::Read(Counter counter) const {
    const CoinManager* coins = Coins();
    if (!coins) return 0;
    return counter == Counter::Total ? coins->TotalCoins() : coins->CollectedCoins();
}

// Looked up on each use and not kept. The result is null while there is no ServicesManager, so
// callers check it.
CoinManager* RewardCoinManager::Coins() const {
    const ServicesManager* services = ServicesManager::Instance();
    return services ? services->CoinManager() : nullptr;
}

void RewardCoinManager::PlayRewardedSound() {
    const ServicesManager* services = ServicesManager::Instance();
    // The sound is optional: without the services the reward is still counted, in silence.
    SoundManager* sound = services ? services->SoundManager() : nullptr;
    if (sound) sound->PlayOneSound(sound->rewarded);
}

}  // namespace Tarnwick
