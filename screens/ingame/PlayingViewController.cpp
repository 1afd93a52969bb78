#include "screens/ingame/PlayingViewController.h"

#include "data/PreferenceKey.h"
#include "gameplay/IngameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/ViewManager.h"

#include <string>

namespace {

constexpr float kSlideSeconds = 0.5f;          // the bars' slide into place
constexpr float kProgressSeconds = 0.1f;       // one step of the progress bar
constexpr float kTopBarHiddenY = 100.0f;       // the top bar waits this far above its place
constexpr float kBulletViewHiddenX = -150.0f;  // the bullet panel waits this far to the left

}  // namespace

void PlayingViewController::OnShow() {
    if (ViewManager* views = ViewManager::Instance()) {
        const engine::Vec2 topBar = topBarTrans->anchoredPosition();
        views->MoveRect(topBarTrans, topBar, {topBar.x, 0.0f}, kSlideSeconds);
        const engine::Vec2 bulletView = bulletViewTrans->anchoredPosition();
        views->MoveRect(bulletViewTrans, bulletView, {0.0f, bulletView.y}, kSlideSeconds);
    }
    const IngameManager* level = IngameManager::Instance();
    if (!level) return;
    currentLevelTxt->setText("LEVEL: " + std::to_string(level->CurrentLevel()));
    ShowSidesHintOnTheFirstLevel(level->CurrentLevel());
    // After a revive the bar keeps the share of pieces already destroyed.
    if (!level->IsRevived()) levelProgressFilterImg->setFillAmount(0.0f);
}

void PlayingViewController::ShowSidesHintOnTheFirstLevel(int level) {
    if (!sidesHint) return;
    const bool seen = engine().preferences().getInt(Tarnwick::PreferenceKey::SIDES_HINT_SEEN_PPK, 0) == 1;
    sidesHint->setActive(level == 1 && !seen);
}

// The first hit shows the rule was learnt: the hint goes, for good.
void PlayingViewController::RetireSidesHint() {
    if (!sidesHint || !sidesHint->activeSelf()) return;
    sidesHint->setActive(false);
    engine().preferences().setInt(Tarnwick::PreferenceKey::SIDES_HINT_SEEN_PPK, 1);
}

void PlayingViewController::UpdateLevelProgressUI(int destroyedTargetPiece, int totalTargetPiece) {
    if (destroyedTargetPiece > 0) RetireSidesHint();
    if (totalTargetPiece <= 0) return;  // a level without pieces has no share to show
    startTask(CRUpdatingLevelProgress(static_cast<float>(destroyedTargetPiece) /
                                      static_cast<float>(totalTargetPiece)));
}

engine::Task PlayingViewController::CRUpdatingLevelProgress(float newAmount) {
    const float startAmount = levelProgressFilterImg->fillAmount();
    float t = 0.0f;
    while (t < kProgressSeconds) {
        t += engine().clock().deltaTime();
        levelProgressFilterImg->setFillAmount(engine::lerp(startAmount, newAmount, t / kProgressSeconds));
        co_await engine::nextFrame();
    }
}

void PlayingViewController::update() {
    if (const IngameManager* level = IngameManager::Instance()) {
        bulletNumberTxt->setText(std::to_string(level->TotalBullet()));
    }
}

void PlayingViewController::onDisable() {
    topBarTrans->setAnchoredPosition({topBarTrans->anchoredPosition().x, kTopBarHiddenY});
    bulletViewTrans->setAnchoredPosition({kBulletViewHiddenX, bulletViewTrans->anchoredPosition().y});
}
