#pragma once
// The daily reward table: the days of the calendar in order, each with the coins it pays. A service of
// the registry, so the table is read once for the run.
#include "data/DailyRewardItem.h"
#include "platform/core/Component.h"

#include <vector>

namespace Tarnwick {

class DailyRewardManager : public engine::Component {
  public:
    std::vector<DailyRewardItem> dailyRewardItems;  // scene data: the rows in calendar order

    const std::vector<DailyRewardItem>& DailyRewardItems() const { return dailyRewardItems; }
};

}  // namespace Tarnwick
