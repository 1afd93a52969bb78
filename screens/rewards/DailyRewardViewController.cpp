#include "screens/rewards/DailyRewardViewController.h"

#include "collection/DailyRewardManager.h"
#include "data/Utilities.h"
#include "online/AdManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/ScreenMoves.h"
#include "screens/rewards/DailyRewardItemController.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

#include <string>

namespace {

const Tarnwick::ServicesManager* services() {
    return Tarnwick::ServicesManager::Instance();
}

const std::vector<Tarnwick::DailyRewardItem>& table() {
    static const std::vector<Tarnwick::DailyRewardItem> none;
    const Tarnwick::DailyRewardManager* rewards = services() ? services()->DailyRewardManager() : nullptr;
    return rewards ? rewards->DailyRewardItems() : none;
}

Tarnwick::AdManager* adverts() {
    return services() ? services()->AdManager() : nullptr;
}

}  // namespace

void DailyRewardViewController::OnShow() {
    if (!isFillItemValues_) FillItemValues();
    blackPanel->setActive(true);
    screen::MoveToX(dailyRewardPanelTrans, 0.0f, kSlideSeconds);
    FindCurrentDay();
    freeCoinsBtn->setActive(adverts() && adverts()->IsRewardedVideoAdReady());
    if (currentIndex_ >= 0 && !dailyRewardItemControls[currentIndex_]->HasReadableTime()) {
        const DailyRewardItemController& day = *dailyRewardItemControls[currentIndex_];
        engine::log::warning("DailyReward: the stored time under " + day.SavedDayTimeKey() +
                             " cannot be read as a date; the day can be claimed now");
    }
}

// The first unclaimed day. A save with every day claimed (its last claim never wrapped the cycle) would
// leave no day to claim for good: the cycle starts again instead, as after the last day's claim.
void DailyRewardViewController::FindCurrentDay() {
    for (std::size_t i = 0; i < dailyRewardItemControls.size(); ++i) {
        if (!dailyRewardItemControls[i]->IsClaimed()) {
            currentIndex_ = static_cast<int>(i);
            return;
        }
    }
    if (!dailyRewardItemControls.empty()) StartNewCycle();
}

void DailyRewardViewController::StartNewCycle() {
    for (DailyRewardItemController* day : dailyRewardItemControls) day->ResetValues();
    currentIndex_ = 0;
}

// Cell i shows table row i; a table longer than the calendar shows only the days it has cells for.
void DailyRewardViewController::FillItemValues() {
    isFillItemValues_ = true;
    const std::vector<Tarnwick::DailyRewardItem>& rows = table();
    for (std::size_t i = 0; i < rows.size() && i < dailyRewardItemControls.size(); ++i)
        dailyRewardItemControls[i]->SetValues(rows[i].GetDayItem(), rows[i].GetRewardedCoins());
}

int DailyRewardViewController::RewardOf(int index) const {
    const std::vector<Tarnwick::DailyRewardItem>& rows = table();
    return index >= 0 && static_cast<std::size_t>(index) < rows.size()
               ? rows[static_cast<std::size_t>(index)].GetRewardedCoins()
               : 0;
}

void DailyRewardViewController::ShowNextReward() {
    nextRewardCoinTxt->setText(std::to_string(RewardOf(currentIndex_)));
}

// Nothing is cached: every frame reads the current day's stored time and the clock, so a clock set
// forward or back shows at once.
void DailyRewardViewController::update() {
    if (currentIndex_ == -1) {
        SetClaimable(false);  // no day to claim (a calendar without days)
        return;
    }
    const double remaining = dailyRewardItemControls[currentIndex_]->TimeRemains();
    ShowNextReward();
    SetClaimable(remaining <= 0.0);
    claimTxt->setText(isRewardAvailable_ ? "CLAIM" : Tarnwick::Utilities::SecondsToTimeFormat(remaining));
    ShowCurrentDay();
}

// The day to claim next is framed, and the reward below the calendar says whether it is today's or
// the one the count-down on the claim button waits for.
void DailyRewardViewController::ShowCurrentDay() {
    for (std::size_t i = 0; i < dailyRewardItemControls.size(); ++i)
        dailyRewardItemControls[i]->SetCurrent(static_cast<int>(i) == currentIndex_);
    if (nextRewardTitleTxt)
        nextRewardTitleTxt->setText(isRewardAvailable_ ? "TODAY'S REWARD" : "NEXT REWARD");
}

void DailyRewardViewController::SetClaimable(bool available) {
    isRewardAvailable_ = available;
    claimBtn->setInteractable(available);
}

// One claim per available day, however many presses arrive: presses that come together (a double tap
// within one frame, a script) are all handled before the next update, so each one asks again whether
// the current day is available, and a claim makes the button unpressable until the update has looked
// at the new current day (after the last day, the first is available at once, but only from the next
// frame on).
void DailyRewardViewController::ClaimBtn() {
    if (currentIndex_ == -1 || !isRewardAvailable_ ||
        dailyRewardItemControls[currentIndex_]->TimeRemains() > 0.0)
        return;
    SetClaimable(false);
    screen::PlayClick();
    if (Tarnwick::RewardCoinManager* reward = services() ? services()->RewardCoinManager() : nullptr)
        reward->RewardTotalCoins(RewardOf(currentIndex_), kClaimDelay);
    dailyRewardItemControls[currentIndex_]->SetClaimReward();
    if (static_cast<std::size_t>(currentIndex_) + 1 == dailyRewardItemControls.size())
        StartNewCycle();
    else
        ++currentIndex_;
    dailyRewardItemControls[currentIndex_]->SetDayTimeValue();
    engine().preferences().flush();  // a claim is kept even if the game ends right after it
    ShowNextReward();
}

void DailyRewardViewController::FreeCoinsBtn() {
    screen::PlayClick();
    freeCoinsBtn->setActive(false);
    if (adverts()) adverts()->ShowRewardedVideoAd();
}

void DailyRewardViewController::CloseBtn() {
    screen::PlayClick();
    screen::SetX(dailyRewardPanelTrans, kHiddenX);
    HandBackToHome();
    blackPanel->setActive(false);
    gameObject().setActive(false);
}
