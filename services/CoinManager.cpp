#include "services/CoinManager.h"

#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

#include <cstdint>
#include <limits>

namespace Tarnwick {

namespace {

// Counts are not clamped at zero, but a sum past the 32-bit range must not wrap around into a
// nonsense total: it stops at the range's edge.
int saturatingSum(std::int64_t a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<int>::min();
    constexpr std::int64_t hi = std::numeric_limits<int>::max();
    const std::int64_t sum = a + b;
    return static_cast<int>(sum < lo ? lo : (sum > hi ? hi : sum));
}

}  // namespace

int CoinManager::TotalCoins() const {
    return engine().preferences().getInt(PPK_TOTALCOINS, initialCoins);
}

void CoinManager::AddTotalCoins(int amount) {
    SetTotalCoins(saturatingSum(TotalCoins(), amount));
}

void CoinManager::RemoveTotalCoins(int amount) {
    SetTotalCoins(saturatingSum(TotalCoins(), -static_cast<std::int64_t>(amount)));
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
}

void CoinManager::ResetCollectedCoins() {
    collectedCoins_ = 0;
}

}  // namespace Tarnwick
