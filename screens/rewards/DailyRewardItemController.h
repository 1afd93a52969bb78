#pragma once
// One day of the daily reward calendar: its title, its coins and the mark of a claimed day, and the
// day's two preference keys: whether it is claimed in this cycle, and when its wait began.
#include "data/DayItem.h"
#include "platform/core/Component.h"

#include <string>

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class DailyRewardItemController : public engine::Component {
  public:
    static std::string IsClaimedKeyOf(Tarnwick::DayItem day);
    static std::string SavedDayTimeKeyOf(Tarnwick::DayItem day);

    // Scene data.
    engine::Text* rewardDayTxt = nullptr;
    engine::Text* rewardedCoinTxt = nullptr;
    engine::GameObject* claimedPanel = nullptr;
    engine::GameObject* currentMark = nullptr;  // the frame around the current day; may be missing

    Tarnwick::DayItem DayItem() const { return dayItem_; }
    bool IsClaimed() const;
    // "CLAIMED_DAY_n" and "TIME_DAY_n".
    const std::string& IsClaimedKey() const { return isClaimedKey_; }
    const std::string& SavedDayTimeKey() const { return savedDayTimeKey_; }

    void SetValues(Tarnwick::DayItem dayItem, int rewardedCoins);
    void SetDayTimeValue();
    void SetClaimReward();
    void ResetValues();
    // Marks the day as the current one (the one to claim next) or not.
    void SetCurrent(bool current);
    // Seconds until the day can be claimed, 0 when it can be claimed now (RewardTime::SecondsToWait):
    // a stored time that cannot be read back as a date and time (a damaged save) counts as a wait that
    // is over, so the day is claimable now, and claiming it stores a good time for the next day.
    double TimeRemains() const;
    bool HasReadableTime() const;

  private:
    void BindKeys(Tarnwick::DayItem dayItem);

    Tarnwick::DayItem dayItem_ = Tarnwick::DayItem::DAY_1;
    std::string isClaimedKey_ = "CLAIMED_DAY_1";
    std::string savedDayTimeKey_ = "TIME_DAY_1";
};
