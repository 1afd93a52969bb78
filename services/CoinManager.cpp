#include "services/CoinManager.h"

#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Tarnwick {

namespace {

// A sum past the 32-bit range must not wrap around into a nonsense count: it stops at the range's
// edge, or at `lo`.
int saturatingSum(std::int64_t a, std::int64_t b, std::int64_t lo = std::numeric_limits<int>::min()) {
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    const std::int64_t sum = a + b;
    return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

}  // namespace

// A total below 0 (a save edited by hand) is shown, compared with prices and changed as 0.
int CoinManager::TotalCoins() const {
    return std::max(0, engine().preferences().getInt(PPK_TOTALCOINS, initialCoins));
}

// No change takes the total below 0: removing more than there is leaves 0.
void CoinManager::AddTotalCoins(int amount) {
    SetTotalCoins(saturatingSum(TotalCoins(), amount, 0));
}

void CoinManager::RemoveTotalCoins(int amount) {
    SetTotalCoins(saturatingSum(TotalCoins(), -static_cast<std::int64_t>(amount), 0));
}

void CoinManager::SetTotalCoins(int amount) {
    engine().preferences().setInt(PPK_TOTALCOINS, amount);
}

void CoinManager::AddCollectedCoins(int amount) {
    collectedCoins_ = saturatingSum(collectedCoins_, amount);
}

void CoinManager::RemoveCollectedCoins(int amount) {
    collectedCoins_ = saturatingSum(collectedCoins_, -static_cast<std::int64_t>(amount));
}

void CoinManager::SetCollectedCoins(int amount) {
    collectedCoins_ = amount;
    collectedCoinsClaimed_ = false;
}

void CoinManager::ResetCollectedCoins() {
    SetCollectedCoins(0);
}

}  // namespace Tarnwick
