/*
 * Walks the home screen one step per frame, choosing the step from the view that is active rather
 * than from a stored state. beforeFrame() first notices a new scene load, then plays out a drag in
 * progress, then waits for waitUntil_, and only after that lets the handler of the calendar, the
 * environment list or the bare home view act. A press that fails leaves the wait unchanged, so the
 * handler tries again on the next frame. Purchases and rewards add up across visits until the Take
 * methods hand them over.
 */
#include "app/BotHomeVisit.h"

#include "app/GunPurchase.h"
#include "collection/CharacterController.h"

#include "app/ObjectPaths.h"
#include "app/Presses.h"
#include "collection/DailyRewardManager.h"
#include "collection/RewardTime.h"
#include "data/EnvironmentType.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/environments/EnvironmentItemController.h"
#include "screens/environments/EnvironmentViewController.h"
#include "screens/home/HomeViewController.h"
#include "screens/rewards/DailyRewardItemController.h"
#include "screens/rewards/DailyRewardViewController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

#include <algorithm>

namespace {

constexpr double kEntranceSeconds = 1.2;  // the home view's entrance, and its return from a sub-view
constexpr double kCalendarSeconds = 1.5;  // from the reward button to the calendar slid in
constexpr double kListSeconds = 1.3;      // from the play button to the environment list grown in
constexpr double kAfterPressSeconds = 0.4;
constexpr double kLeavingSeconds = 5.0;  // the scene changes long before: one press is enough
constexpr int kDragFrames = 8;
constexpr float kMaxDragPixelsPerGesture = 500.0f;

const Tarnwick::ServicesManager* services() {
    return Tarnwick::ServicesManager::Instance();
}

std::string itemPath(const EnvironmentItemController& item, const char* child) {
    return item.gameObject().name() + "/" + child;
}

}  // namespace

double BotHomeVisit::now() const {
    return engine_.clock().time();
}

int BotHomeVisit::totalCoins() const {
    return services() && services()->CoinManager() ? services()->CoinManager()->TotalCoins() : 0;
}

// The current day is the first unclaimed one; it can be claimed once its wait is over.
bool BotHomeVisit::rewardAvailable() const {
    const Tarnwick::DailyRewardManager* rewards = services() ? services()->DailyRewardManager() : nullptr;
    if (!rewards) return false;
    const engine::PreferenceStore& store = engine_.preferences();
    // Claimed rows are skipped and the first unclaimed one decides alone: while it still has 60
    // seconds to wait the answer is false, whatever later rows hold.
    for (const Tarnwick::DailyRewardItem& row : rewards->DailyRewardItems()) {
        const Tarnwick::DayItem day = row.GetDayItem();
        if (store.getInt(DailyRewardItemController::IsClaimedKeyOf(day), 0) == 1) continue;
        const std::string stored = store.getString(DailyRewardItemController::SavedDayTimeKeyOf(day), "");
        return Tarnwick::RewardTime::SecondsToWait(day, stored, engine_.wallClock().now()) <= 0.0;
    }
    return false;
}

bool BotHomeVisit::WorthAVisit() const {
    if (rewardAvailable() || nextAffordableGun()) return true;
    const int coins = totalCoins();
    // The list is empty until a visit has opened it, so before that only a reward or a gun counts.
    // The first locked entry decides: with 250 coins and locked prices of 300 and 200, in that
    // order, the answer is false.
    for (const KnownEnvironment& environment : environments_) {
        if (engine_.preferences().getInt(environment.key, 0) != 1) return environment.price <= coins;
    }
    return false;
}

nlohmann::json BotHomeVisit::TakeBought() {
    nlohmann::json taken = std::move(bought_);
    // A moved-from json value is null, so the array is put back for reports with no purchase.
    bought_ = nlohmann::json::array();
    return taken;
}

int BotHomeVisit::TakeDailyRewards() {
    const int taken = dailyRewards_;
    dailyRewards_ = 0;
    return taken;
}

void BotHomeVisit::startVisitIfNew() {
    if (visitLoad_ == engine_.scenes().loadCount()) return;
    visitLoad_ = engine_.scenes().loadCount();
    waitUntil_ = now() + kEntranceSeconds;
    rewardClaimed_ = false;
    // Drops a drag left over from the previous visit; with no events left, gestureStep_ is past
    // the end whatever its value.
    gesture_.clear();
}

void BotHomeVisit::beforeFrame() {
    startVisitIfNew();
    // A drag owns the input until its Up event is sent, so no press from here can fall while the
    // finger is down. It takes kDragFrames + 2, that is 10, frames.
    if (gestureStep_ < gesture_.size()) {
        const engine::PointerEvent& event = gesture_[gestureStep_++];
        if (event.kind == engine::PointerEvent::Kind::Down) engine_.input().queuePointerDown(event.position);
        if (event.kind == engine::PointerEvent::Kind::Move) engine_.input().queuePointerMove(event.position);
        if (event.kind == engine::PointerEvent::Kind::Up) engine_.input().queuePointerUp(event.position);
        return;
    }
    HomeViewController* home = HomeViewController::Current();
    if (!home || now() < waitUntil_) return;
    if (home->dailyRewardViewControl && home->dailyRewardViewControl->gameObject().activeInHierarchy()) {
        inCalendar();
    } else if (auto* list = dynamic_cast<EnvironmentViewController*>(home->environmentViewControl);
               list && list->gameObject().activeInHierarchy()) {
        inEnvironmentList(*list);
    } else {
        onHomeView();
    }
}

void BotHomeVisit::onHomeView() {
    if (!rewardClaimed_ && rewardAvailable()) {
        if (press("HomeViewController/rewardBtnTrans")) waitUntil_ = now() + kCalendarSeconds;
        // Play is not pressed while a reward is waiting, even if the reward button could not be
        // pressed yet.
        return;
    }
    if (press("HomeViewController/playButtonTrans")) waitUntil_ = now() + kListSeconds;
}

void BotHomeVisit::inCalendar() {
    const auto* calendar =
        dynamic_cast<DailyRewardViewController*>(HomeViewController::Current()->dailyRewardViewControl);
    if (!rewardClaimed_ && calendar && calendar->IsRewardAvailable()) {
        const int index = calendar->CurrentIndex();
        const auto& rows = services()->DailyRewardManager()->DailyRewardItems();
        if (press("DailyRewardViewController/dailyRewardPanelTrans/claimBtn")) {
            // The next pass now goes on to the close button, and onHomeView() does not open the
            // calendar again in this visit.
            rewardClaimed_ = true;
            dailyRewards_ += rows.at(static_cast<std::size_t>(index)).GetRewardedCoins();
            waitUntil_ = now() + kAfterPressSeconds;
        }
        return;
    }
    rewardClaimed_ = true;  // nothing to claim after all (its wait is not over)
    if (press("DailyRewardViewController/dailyRewardPanelTrans/CloseBtn"))
        waitUntil_ = now() + kEntranceSeconds;
}

void BotHomeVisit::remember(const EnvironmentViewController& list) {
    // Keeps the list's order, which WorthAVisit() relies on to find the next environment to buy.
    environments_.clear();
    for (const EnvironmentItemController* item : list.environmentItemControls) {
        environments_.push_back(
            {std::string(Tarnwick::EnvironmentTypeName(item->environmentType)), item->unlockPrice});
    }
}

// Once the environments in reach are bought, what is left buys guns, each selected for the next level.
void BotHomeVisit::buyGunsInReach() {
    while (const CharacterController* gun = nextAffordableGun()) {
        // Read before the purchase, which the call below makes while the report entry is built.
        // The loop ends only when no affordable gun is left, so it relies on a purchase changing
        // what nextAffordableGun() returns.
        const int price = gun->CharacterPrice();
        bought_.push_back({{"gun", buyNextAffordableGun()}, {"price", price}});
    }
}

void BotHomeVisit::inEnvironmentList(EnvironmentViewController& list) {
    remember(list);
    for (const EnvironmentItemController* item : list.environmentItemControls) {
        if (item->IsUnlocked()) continue;
        if (item->unlockPrice > totalCoins()) break;  // the next one is out of reach: go and play
        if (pressOrBringIntoView(itemPath(*item, "unlockBtnTrans"), list)) {
            bought_.push_back(
                {{"environment", std::string(Tarnwick::EnvironmentTypeName(item->environmentType))},
                 {"price", item->unlockPrice}});
            waitUntil_ = now() + kAfterPressSeconds;
        }
        // One purchase per pass, so that the next pass checks the coins again: if 500 coins have
        // shrunk to 200 after a purchase at 300, a next price of 400 ends the loop.
        return;
    }
    buyGunsInReach();
    for (const EnvironmentItemController* item : list.environmentItemControls) {
        if (!item->IsUnlocked()) continue;
        if (pressOrBringIntoView(itemPath(*item, "SelectBtn"), list)) waitUntil_ = now() + kLeavingSeconds;
        return;
    }
}

// Presses the button when a finger can reach it; otherwise, once the list has come to rest, drags it
// so that the button comes towards the middle of the screen.
bool BotHomeVisit::pressOrBringIntoView(const std::string& path, EnvironmentViewController& list) {
    if (press(path)) return true;
    const PathLookup lookup = findByPathOrTail(engine_.world(), path);
    const auto* scroll = list.scrollViewTrans->gameObject().getComponent<engine::ScrollRect>();
    if (!lookup.object || !scroll || scroll->velocity() != engine::Vec2{0.0f}) return false;
    const auto* rect = lookup.object->getComponent<engine::RectTransform>();
    if (rect) dragTowards(rect->screenRect().center().x, list);
    // False even when a drag was started: the gesture plays over the next frames, and the caller
    // then comes back to try the press again.
    return false;
}

void BotHomeVisit::dragTowards(float screenX, EnvironmentViewController& list) {
    const engine::Vec2 start = list.scrollViewTrans->screenRect().center();
    // How far the content must move, positive to the right. On a display 720 pixels wide with the
    // button at 1100 it is 360 - 1100 = -740, cut to -500, so the finger goes 62.5 pixels left per
    // move and a further drag must do the rest.
    const float wanted = static_cast<float>(engine_.display().width) * 0.5f - screenX;
    const float distance = std::clamp(wanted, -kMaxDragPixelsPerGesture, kMaxDragPixelsPerGesture);
    gesture_.clear();
    gestureStep_ = 0;
    gesture_.push_back({engine::PointerEvent::Kind::Down, start});
    for (int i = 1; i <= kDragFrames; ++i)
        gesture_.push_back(
            {engine::PointerEvent::Kind::Move, start + engine::Vec2{distance * i / kDragFrames, 0}});
    gesture_.push_back({engine::PointerEvent::Kind::Up, start + engine::Vec2{distance, 0}});
}

bool BotHomeVisit::press(const std::string& path) {
    return tapButton(engine_, path);
}
