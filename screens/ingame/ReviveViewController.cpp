/*
 * Offers a second chance after a lost level, for as long as the level's revive wait time lasts.
 * OnShow sets the full dial and the starting number, then a task brings in the dial, the revive
 * button and the decline button one after another. The count-down, the emptying dial and the
 * button's pulse run side by side as separate tasks. The first two watch the in-game state and
 * stop once it is no longer the revive state.
 */
#include "screens/ingame/ReviveViewController.h"

#include "gameplay/IngameManager.h"
#include "online/AdManager.h"
#include "platform/base/NumberFormat.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/ViewManager.h"
#include "services/ServicesManager.h"

#include <array>
#include <string>

namespace {

constexpr float kScaleInSeconds = 0.5f;
constexpr float kButtonDelay = 0.5f;       // after the dial: the revive button and the count-down
constexpr float kCloseButtonDelay = 1.0f;  // after the revive button: the decline button
constexpr float kCountStepSeconds = 1.0f;
constexpr float kPulseSeconds = 0.3f;  // each half of the revive button's pulse
constexpr engine::Vec2 kPulseSmall{1.0f, 1.0f};
constexpr engine::Vec2 kPulseLarge{1.15f, 1.15f};
struct PulseHalf {
    engine::Vec2 from;
    engine::Vec2 to;
};
// The second half ends at the size where the first begins, so the pulse repeats without a jump.
constexpr std::array<PulseHalf, 2> kPulseHalves{{{kPulseSmall, kPulseLarge}, {kPulseLarge, kPulseSmall}}};

bool isReviveOpen() {
    const IngameManager* level = IngameManager::Instance();
    return level && level->IngameState() == Tarnwick::IngameState::Ingame_Revive;
}

// Without a level the wait is 0, which keeps the loops that run on it from starting.
float reviveWaitTime() {
    const IngameManager* level = IngameManager::Instance();
    return level ? level->ReviveWaitTime() : 0.0f;
}

}  // namespace

void ReviveViewController::OnShow() {
    reviveSliderImg->setFillAmount(1.0f);
    reviveCountTxt->setText(engine::formatShortest(reviveWaitTime()));
    startTask(CROnShow());
}

engine::Task ReviveViewController::CROnShow() {
    ViewManager* views = ViewManager::Instance();
    if (!views) co_return;
    views->ScaleRect(reviveSliderViewTrans, {0.0f, 0.0f}, {1.0f, 1.0f}, kScaleInSeconds);
    // As long as the dial's growth, so the revive button starts when the dial has its full size;
    // the decline button follows 1.5 s after the start.
    co_await engine::waitSeconds(kButtonDelay);
    views->ScaleRect(reviveBtnTrans, {0.0f, 0.0f}, {1.0f, 1.0f}, kScaleInSeconds);
    startTask(CRReviveCountDown());
    startTask(CRFillingReviveSlider());
    startTask(CRScaleReviveButton());
    co_await engine::waitSeconds(kCloseButtonDelay);
    views->ScaleRect(closeReviveViewBtnTrans, {0.0f, 0.0f}, {1.0f, 1.0f}, kScaleInSeconds);
}

// Counts down in whole seconds from the wait time (4.5 counts 3.5 … -0.5), then the level is lost.
engine::Task ReviveViewController::CRReviveCountDown() {
    float t = reviveWaitTime();
    while (t > 0.0f) {
        if (!isReviveOpen()) co_return;  // revived or declined meanwhile
        // Subtracted before the number is shown, so a wait of 3 shows 2, 1 and 0 for a second
        // each.
        t -= kCountStepSeconds;
        reviveCountTxt->setText(engine::formatShortest(t));
        co_await engine::waitSeconds(kCountStepSeconds);
    }
    if (IngameManager* level = IngameManager::Instance()) level->GameOver();
}

engine::Task ReviveViewController::CRFillingReviveSlider() {
    const float duration = reviveWaitTime();
    float t = 0.0f;
    while (t < duration) {
        if (!isReviveOpen()) co_return;
        t += engine().clock().deltaTime();
        // The share of time left: 1 s into a wait of 4 s the dial is at 0.75. The division is
        // reached only with a duration above 0.
        reviveSliderImg->setFillAmount(engine::lerp(1.0f, 0.0f, t / duration));
        co_await engine::nextFrame();
    }
}

engine::Task ReviveViewController::CRScaleReviveButton() {
    reviveBtnTrans->setLocalScale({kPulseSmall, 0.0f});
    // Tested once per full pulse of about 0.6 s, between the shrinking half and the next growing
    // one.
    while (reviveBtnTrans->gameObject().activeInHierarchy()) {
        for (const PulseHalf& half : kPulseHalves) {
            float t = 0.0f;
            while (t < kPulseSeconds) {
                t += engine().clock().deltaTime();
                reviveBtnTrans->setLocalScale({engine::lerp(half.from, half.to, t / kPulseSeconds), 0.0f});
                co_await engine::nextFrame();
            }
        }
    }
}

void ReviveViewController::ReviveBtn() {
    if (ViewManager* views = ViewManager::Instance()) views->PlayClickButtonSound();
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    // The press only asks for the video; the level is not revived here.
    if (services && services->AdManager()) services->AdManager()->ShowRewardedVideoAd();
}

void ReviveViewController::CloseReviveViewBtn() {
    if (ViewManager* views = ViewManager::Instance()) views->PlayClickButtonSound();
    if (IngameManager* level = IngameManager::Instance()) level->GameOver();
}

// The revive button's scale is left alone: its pulse sets it again on the next showing.
void ReviveViewController::onDisable() {
    reviveSliderViewTrans->setLocalScale({0.0f, 0.0f, 0.0f});
    // The decline button comes in last, so without this reset it would stand at full size from the
    // start of the next showing.
    closeReviveViewBtnTrans->setLocalScale({0.0f, 0.0f, 0.0f});
}
