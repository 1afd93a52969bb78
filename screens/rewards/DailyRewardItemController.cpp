/*
 * Keeps one calendar day's state in the preferences and mirrors it in the day's cell. SetValues
 * has to run first, since it binds the two keys that the other methods read and write. Claimed
 * marks and times are read from the store at each call, not cached. On a claim, the calendar marks
 * the claimed day and then stamps the next one, whose wait is counted from that stamp.
 */
#include "screens/rewards/DailyRewardItemController.h"

#include "collection/RewardTime.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cctype>

namespace {

// "DAY " and the part of the day's name after its first "_", in upper case: "DAY 1".
std::string titleOf(Tarnwick::DayItem day) {
    const std::string_view name = Tarnwick::DayItemName(day);
    const std::size_t underscore = name.find('_');
    std::string number(underscore == std::string_view::npos ? name : name.substr(underscore + 1));
    // The lambda takes an unsigned char because toupper is undefined for negative values, which a
    // plain char may hold.
    std::transform(number.begin(), number.end(), number.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "DAY " + number;
}

}  // namespace

std::string DailyRewardItemController::IsClaimedKeyOf(Tarnwick::DayItem day) {
    return "CLAIMED_" + std::string(Tarnwick::DayItemName(day));
}

std::string DailyRewardItemController::SavedDayTimeKeyOf(Tarnwick::DayItem day) {
    return "TIME_" + std::string(Tarnwick::DayItemName(day));
}

void DailyRewardItemController::BindKeys(Tarnwick::DayItem dayItem) {
    dayItem_ = dayItem;
    isClaimedKey_ = IsClaimedKeyOf(dayItem);
    savedDayTimeKey_ = SavedDayTimeKeyOf(dayItem);
}

// A key that was never written reads as 0, so a new player's days start unclaimed.
bool DailyRewardItemController::IsClaimed() const {
    return engine().preferences().getInt(isClaimedKey_, 0) == 1;
}

void DailyRewardItemController::SetValues(Tarnwick::DayItem dayItem, int rewardedCoins) {
    BindKeys(dayItem);
    rewardDayTxt->setText(titleOf(dayItem));
    rewardedCoinTxt->setText(std::to_string(rewardedCoins));
    claimedPanel->setActive(IsClaimed());
    // The first day has no earlier claim to stamp its time, so it is stamped here, and only when
    // nothing is stored; otherwise every new start of the calendar would restart its wait.
    if (dayItem == Tarnwick::DayItem::DAY_1 && engine().preferences().getString(savedDayTimeKey_, "").empty())
        SetDayTimeValue();
}

void DailyRewardItemController::SetDayTimeValue() {
    engine().preferences().setString(savedDayTimeKey_,
                                     Tarnwick::RewardTime::Format(engine().wallClock().now()));
}

void DailyRewardItemController::SetClaimReward() {
    engine().preferences().setInt(isClaimedKey_, 1);
    claimedPanel->setActive(true);
}

// Clears only the claimed mark; the stored time stays until SetDayTimeValue overwrites it.
void DailyRewardItemController::ResetValues() {
    engine().preferences().setInt(isClaimedKey_, 0);
    claimedPanel->setActive(false);
}

void DailyRewardItemController::SetCurrent(bool current) {
    if (currentMark) currentMark->setActive(current);
}

bool DailyRewardItemController::HasReadableTime() const {
    return Tarnwick::RewardTime::Parse(engine().preferences().getString(savedDayTimeKey_, "")).has_value();
}

double DailyRewardItemController::TimeRemains() const {
    return Tarnwick::RewardTime::SecondsToWait(
        dayItem_, engine().preferences().getString(savedDayTimeKey_, ""), engine().wallClock().now());
}
