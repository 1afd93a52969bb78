#pragma once
// The daily reward calendar, opened by the home screen's reward button: the days of the table with
// their coins and claimed marks, the current day's coins, a claim button that reads "CLAIM" while the
// current day can be claimed and the time left otherwise, and free coins for a rewarded video.
#include "screens/home/HomeSubView.h"

#include <vector>

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class DailyRewardItemController;

class DailyRewardViewController : public HomeSubView {
  public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kHiddenX = 700.0f;   // the panel waits off the right edge
    static constexpr float kClaimDelay = 0.2f;  // the claimed coins start counting after this

    // Scene data.
    engine::RectTransform* dailyRewardPanelTrans = nullptr;
    engine::GameObject* blackPanel = nullptr;
    engine::Text* nextRewardCoinTxt = nullptr;
    engine::Text* nextRewardTitleTxt = nullptr;  // names the reward below it; may be missing
    engine::Button* claimBtn = nullptr;
    engine::Text* claimTxt = nullptr;
    engine::GameObject* freeCoinsBtn = nullptr;
    std::vector<DailyRewardItemController*> dailyRewardItemControls;  // the days in calendar order

    bool IsRewardAvailable() const { return isRewardAvailable_; }
    int CurrentIndex() const { return currentIndex_; }  // -1 before the first showing

    void OnShow() override;
    void ClaimBtn();
    void FreeCoinsBtn();
    void CloseBtn();
    bool OnBack() override {
        CloseBtn();
        return true;
    }

  protected:
    void update() override;

  private:
    void FillItemValues();
    void FindCurrentDay();
    void StartNewCycle();
    void SetClaimable(bool available);
    int RewardOf(int index) const;
    void ShowNextReward();
    void ShowCurrentDay();

    bool isRewardAvailable_ = false;
    int currentIndex_ = -1;
    bool isFillItemValues_ = false;
};
