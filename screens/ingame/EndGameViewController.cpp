/*
 * Runs the screen that follows a finished level, from its entrance to the buttons that leave it.
 * OnShow settles the result first, which may empty the level's coins, and only then decides
 * whether the bar offering those coins appears. Slides, growths and scene changes go through the
 * view manager, while the bar's fade and the staggered buttons run as tasks of this view.
 * onDisable puts the animated elements back into their hidden state, from which the next showing
 * starts.
 */
#include "screens/ingame/EndGameViewController.h"

#include "data/PreferenceKey.h"
#include "gameplay/IngameManager.h"
#include "online/AdManager.h"
#include "online/ShareManager.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/ViewManager.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

#include <string>

namespace {

constexpr float kTweenSeconds = 0.5f;
constexpr float kResultScaleSeconds = 0.75f;
constexpr float kButtonStagger = 0.15f;  // seconds between the bottom buttons' entrances
constexpr float kMidBarFadeSeconds = 0.5f;
constexpr float kClaimDelay = 0.3f;  // the claimed coins start counting after this
constexpr float kSceneChangeDelay = 0.3f;
constexpr float kTopBarShownY = 0.0f;
constexpr float kTopBarHiddenY = 200.0f;
constexpr float kBottomBtnShownY = 150.0f;
constexpr float kBottomBtnHiddenY = -200.0f;
constexpr engine::Color kCompletedColor{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kFailedColor{1.0f, 0.0f, 0.0f, 1.0f};

const Tarnwick::ServicesManager* services() {
    return Tarnwick::ServicesManager::Instance();
}

// Null when the services or the coin manager is missing; a non-null result also proves that
// services() is there.
Tarnwick::CoinManager* coins() {
    return services() ? services()->CoinManager() : nullptr;
}

void playClick() {
    if (ViewManager* views = ViewManager::Instance()) views->PlayClickButtonSound();
}

void loadScene(const char* sceneName) {
    if (ViewManager* views = ViewManager::Instance()) views->LoadScene(sceneName, kSceneChangeDelay);
}

// Slides a rectangle from where it is to `y`, keeping its x.
void moveToY(engine::RectTransform* rect, float y, float seconds) {
    // The slide starts wherever the rectangle stands, so the heights set in onDisable make the
    // entrance: a bottom button travels from -200 to 150.
    const engine::Vec2 from = rect->anchoredPosition();
    if (ViewManager* views = ViewManager::Instance()) views->MoveRect(rect, from, {from.x, y}, seconds);
}

void setY(engine::RectTransform* rect, float y) {
    rect->setAnchoredPosition({rect->anchoredPosition().x, y});
}

void growIn(engine::RectTransform* rect, float seconds) {
    if (ViewManager* views = ViewManager::Instance())
        views->ScaleRect(rect, {0.0f, 0.0f}, {1.0f, 1.0f}, seconds);
}

}  // namespace

void EndGameViewController::OnShow() {
    // Must run before ShowCollectedCoins(): a lost level's coins drop to 0 here, and that keeps
    // the coin bar hidden.
    ShowResult();
    moveToY(topBarTrans, kTopBarShownY, kTweenSeconds);
    growIn(levelResultTxt->rectTransform(), kResultScaleSeconds);
    startTask(CRShowBottomBtns());
    const int savedLevel = engine().preferences().getInt(Tarnwick::PreferenceKey::SAVED_LEVEL_PPK, 0);
    nextLevelTxt->setText("NEXT LEVEL: " + std::to_string(savedLevel));
    ShowCollectedCoins();
}

// With no level, or one in any other state, the texts and the colour stay as they were.
void EndGameViewController::ShowResult() {
    const IngameManager* level = IngameManager::Instance();
    if (!level) return;
    if (level->IngameState() == Tarnwick::IngameState::Ingame_CompletedLevel) {
        levelResultTxt->setText("LEVEL COMPLETED !");
        levelResultTxt->setColor(kCompletedColor);
        playTxt->setText("CONTINUE");
    } else if (level->IngameState() == Tarnwick::IngameState::Ingame_GameOver) {
        levelResultTxt->setText("LEVEL FAILED !");
        levelResultTxt->setColor(kFailedColor);
        if (coins()) coins()->SetCollectedCoins(0);  // a lost level forfeits its coins
        playTxt->setText("REPLAY");
    }
}

// The bar offers the level's coins; doubling is offered only if a video is ready right now.
void EndGameViewController::ShowCollectedCoins() {
    const bool anyCoins = coins() && coins()->CollectedCoins() >= 1;
    midBarCanvasGroup->gameObject().setActive(anyCoins);
    if (!anyCoins) return;
    // services() needs no check here, as anyCoins is true only if coins() got its manager through
    // it.
    Tarnwick::AdManager* ads = services()->AdManager();
    doubleCoinsBtn->setActive(ads && ads->IsRewardedVideoAdReady());
    startTask(CRShowMidBar());
}

// Starts the entrances 0.15 s apart without waiting for one to end: play at 0, share at 0.15,
// character at 0.3 and home at 0.45 s. Each takes 0.5 s, so they overlap and the last lands at
// about 0.95 s.
engine::Task EndGameViewController::CRShowBottomBtns() {
    growIn(playBtnTrans, kTweenSeconds);
    co_await engine::waitSeconds(kButtonStagger);
    moveToY(shareBtnTrans, kBottomBtnShownY, kTweenSeconds);
    co_await engine::waitSeconds(kButtonStagger);
    moveToY(characterBtnTrans, kBottomBtnShownY, kTweenSeconds);
    co_await engine::waitSeconds(kButtonStagger);
    moveToY(homeBtnTrans, kBottomBtnShownY, kTweenSeconds);
}

engine::Task EndGameViewController::CRShowMidBar() {
    float t = 0.0f;
    for (;;) {
        t += engine().clock().deltaTime();
        // Written before the test for the end, so the step that reaches 0.5 s still sets the
        // alpha; at 0.25 s it is 0.5.
        midBarCanvasGroup->setAlpha(engine::lerp(0.0f, 1.0f, t / kMidBarFadeSeconds));
        if (t >= kMidBarFadeSeconds) co_return;
        co_await engine::nextFrame();
    }
}

// The labels follow the counts every frame, so claim and doubling show as they count.
void EndGameViewController::update() {
    const Tarnwick::CoinManager* coinCounts = coins();
    if (!coinCounts) return;
    totalCoinsTxt->setText(std::to_string(coinCounts->TotalCoins()));
    collectedCoinsTxt->setText(std::to_string(coinCounts->CollectedCoins()));
}

void EndGameViewController::onDisable() {
    setY(topBarTrans, kTopBarHiddenY);
    levelResultTxt->rectTransform()->setLocalScale({0.0f, 0.0f, 0.0f});
    midBarCanvasGroup->setAlpha(0.0f);
    playBtnTrans->setLocalScale({0.0f, 0.0f, 0.0f});
    setY(shareBtnTrans, kBottomBtnHiddenY);
    setY(characterBtnTrans, kBottomBtnHiddenY);
    setY(homeBtnTrans, kBottomBtnHiddenY);
}

// --- buttons --------------------------------------------------------------------------------------------

// The level's coins are claimed once. Coins that a doubling is still counting up belong to the claim
// too; a doubling paid after the claim (its video ended just before it) goes to the total itself.
void EndGameViewController::ClaimBtn() {
    playClick();
    midBarCanvasGroup->gameObject().setActive(false);
    Tarnwick::RewardCoinManager* reward = services() ? services()->RewardCoinManager() : nullptr;
    if (!reward || !coins() || coins()->CollectedCoinsClaimed()) return;
    // With 10 coins counted and 4 of a doubling still to come, the claim pays 14.
    reward->RewardTotalCoins(coins()->CollectedCoins() + reward->CollectedCoinsToCome(), kClaimDelay);
    // From here on another press gets no further than the check above, so the coins are paid once.
    coins()->MarkCollectedCoinsClaimed();
}

void EndGameViewController::DoubleCoinsBtn() {
    playClick();
    // Hidden at the press, so one showing of the bar starts at most one video;
    // ShowCollectedCoins() decides anew next time.
    doubleCoinsBtn->setActive(false);
    if (services() && services()->AdManager()) services()->AdManager()->ShowRewardedVideoAd();
}

void EndGameViewController::PlayBtn() {
    playClick();
    // Continue and replay take the same way; only the button's text tells them apart.
    loadScene("Ingame");
}

void EndGameViewController::ShareBtn() {
    playClick();
    if (services() && services()->ShareManager()) services()->ShareManager()->NativeShare();
}

void EndGameViewController::CharacterBtn() {
    playClick();
    loadScene("Character");
}

void EndGameViewController::HomeBtn() {
    playClick();
    loadScene("Home");
}
