#pragma once
// One row of the daily reward table: a day and the coins it pays.
#include "data/DayItem.h"

namespace Tarnwick {

class DailyRewardItem {
  public:
    DailyRewardItem() = default;
    DailyRewardItem(Tarnwick::DayItem dayItem, int rewardedCoins)
        : dayItem_(dayItem), rewardedCoins_(rewardedCoins) {}

    Tarnwick::DayItem GetDayItem() const { return dayItem_; }
    int GetRewardedCoins() const { return rewardedCoins_; }

  private:
    Tarnwick::DayItem dayItem_ = Tarnwick::DayItem::DAY_1;
    int rewardedCoins_ = 0;
};

}  // namespace Tarnwick
