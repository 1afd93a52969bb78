#include "gameplay/IngameManager.h"

#include "data/PreferenceKey.h"
#include "data/TargetData.h"
#include "gameplay/EffectManager.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/PoolManager.h"
#include "gameplay/StateEvent.h"
#include "gameplay/TargetController.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SingleInstance.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/PreferenceStore.h"
#include "services/CoinManager.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <limits>

using Tarnwick::PreferenceKey;

namespace {
constexpr int kTargetFrameRate = 60;
constexpr float kWinDelay = 0.75f;         // seconds from the last piece to the win
constexpr float kLossCheckDelay = 1.0f;    // seconds from the last bullet to the loss check
constexpr float kMusicDelay = 0.5f;        // seconds before the music starts, pauses or resumes
constexpr float kMusicFadeSeconds = 0.5f;  // volume ramp of starting and stopping music
const engine::Vec3 kRingPosition{0.0f, -0.15f, 0.0f};
}  // namespace

IngameManager* IngameManager::instance_ = nullptr;
Tarnwick::EnvironmentType IngameManager::environmentType_ = Tarnwick::EnvironmentType::FOREST;
engine::Event<Tarnwick::IngameState> IngameManager::GameStateChanged =
    MakeStateEvent<Tarnwick::IngameState>();
engine::Event<const std::string&> IngameManager::SceneStarted;
engine::Event<int, int> IngameManager::LevelProgressChanged;

void IngameManager::awake() {
    engine::claimNewestInstance(instance_, *this);
}

void IngameManager::onDestroy() {
    // Leaving a paused level (its pause panel's home button) gives the next scene its time back.
    if (isPaused_) engine().clock().setTimeScale(1.0f);
    engine::releaseInstance(instance_, *this);
}

void IngameManager::start() {
    engine().clock().setTargetFrameRate(kTargetFrameRate);
    // The in-game view subscribes to the state event when it is shown: it has to be shown before the
    // first state is published.
    SceneStarted.raise(engine().scenes().activeSceneName());
    if (Tarnwick::CoinManager* coins = GameplayServices::Coins()) coins->ResetCollectedCoins();

    isRevived_ = false;
    if (completedLevelEffectsTrans) completedLevelEffectsTrans->gameObject().setActive(false);
    totalTargetPiece_ = 0;
    destroyedTargetPiece_ = 0;
    totalBullet_ = 0;
    totalCoin_ = 0;
    ShowChosenEnvironment();
    BuildLevel();
    ReservePooledObjects();
    PlayingGame();
}

void IngameManager::ShowChosenEnvironment() {
    Tarnwick::ShowChosenBackground(listBackgroundSelectionData, environmentType_);
}

void IngameManager::BuildLevel() {
    engine::PreferenceStore& preferences = engine().preferences();
    // Levels start at 1: a save that holds none, or one below 1 (damaged or edited by hand), starts there.
    if (preferences.getInt(PreferenceKey::SAVED_LEVEL_PPK, 0) < 1)
        preferences.setInt(PreferenceKey::SAVED_LEVEL_PPK, 1);
    currentLevel_ = testingLevel != 0 ? testingLevel : preferences.getInt(PreferenceKey::SAVED_LEVEL_PPK);

    const Tarnwick::LevelConfig* level = Tarnwick::LevelConfig::FindOrLast(listLevelConfig, currentLevel_);
    if (!level) return;
    backgroundMusicClip_ = level->BackgroundMusicClip();
    // Made in the background while the level's music waits for its delay.
    if (const auto& music = backgroundMusicClip_.AudioClip()) music->want();
    totalBullet_ += level->DrawExtraBullet(engine().random());
    for (const Tarnwick::TargetConfig& targetConfig : level->ListTargetConfig()) PlaceRing(targetConfig);
}

void IngameManager::PlaceRing(const Tarnwick::TargetConfig& targetConfig) {
    TargetController* ring = PoolManager::Instance()
                                 ? PoolManager::Instance()->GetTargetControl(targetConfig.TargetSize())
                                 : nullptr;
    if (!ring) return;  // no template of that size: the level goes on without this ring
    ring->transform().setPosition(kRingPosition);
    const Tarnwick::TargetData targetData = Tarnwick::TargetData::Draw(targetConfig, engine().random());
    ring->gameObject().setActive(true);
    ring->OnSetup(targetData);
    totalBullet_ += targetData.TargetPieceNumber();
    totalTargetPiece_ += targetData.TargetPieceNumber();
    totalCoin_ += std::min(targetData.CoinNumber(), targetData.TargetPieceNumber());
}

// The built level knows the most objects it can have in use at once: a coin per coin-carrying piece,
// a bullet per bullet it grants (the revive's included), an explosion per piece and a collection per
// coin. They are all cloned now, so that no frame of play clones or allocates.
void IngameManager::ReservePooledObjects() const {
    const auto count = [](int n) { return static_cast<std::size_t>(std::max(n, 0)); };
    if (PoolManager* pools = PoolManager::Instance())
        pools->ReserveCoinsAndBullets(count(totalCoin_), count(totalBullet_ + extraBulletAfterWatchingAd));
    if (EffectManager* effects = EffectManager::Instance())
        effects->ReserveEffects(count(totalTargetPiece_), count(totalCoin_));
}

// --- state -----------------------------------------------------------------------------------------

void IngameManager::SetIngameState(Tarnwick::IngameState state) {
    if (state == ingameState_) return;
    ingameState_ = state;
    GameStateChanged.raise(state);
}

void IngameManager::PlayingGame() {
    SetIngameState(Tarnwick::IngameState::Ingame_Playing);
    if (isRevived_)
        ResumeBackgroundMusic(kMusicDelay);
    else
        PlayBackgroundMusic(kMusicDelay);
}

void IngameManager::Revive() {
    SetIngameState(Tarnwick::IngameState::Ingame_Revive);
    PauseBackgroundMusic(kMusicDelay);
}

void IngameManager::GameOver() {
    SetIngameState(Tarnwick::IngameState::Ingame_GameOver);
    StopBackgroundMusic(0.0f);
}

void IngameManager::CompletedLevel() {
    SetIngameState(Tarnwick::IngameState::Ingame_CompletedLevel);
    StopBackgroundMusic(0.0f);
    GameplayServices::PlayOneSound(&Tarnwick::SoundManager::completedLevel);
    GameplayServices::Vibrate(Tarnwick::VibrationManager::kWin);
    if (completedLevelEffectsTrans) completedLevelEffectsTrans->gameObject().setActive(true);
    for (engine::ParticleSystem* effect : completedLevelEffects) {
        if (effect) effect->play();
    }
    if (testingLevel == 0) {
        engine::PreferenceStore& preferences = engine().preferences();
        const int saved = preferences.getInt(PreferenceKey::SAVED_LEVEL_PPK);
        // A damaged save at the top of the range stays there instead of wrapping to a negative level.
        if (saved < std::numeric_limits<int>::max())
            preferences.setInt(PreferenceKey::SAVED_LEVEL_PPK, saved + 1);
        preferences.commitAtEndOfFrame();  // a won level is never lost to a program that dies now
    }
}

void IngameManager::SetContinueGame() {
    isRevived_ = true;
    totalBullet_ += extraBulletAfterWatchingAd;
    PlayingGame();
}

// --- the player's pause ----------------------------------------------------------------------------

void IngameManager::Pause() {
    if (isPaused_ || ingameState_ != Tarnwick::IngameState::Ingame_Playing) return;
    isPaused_ = true;
    engine().clock().setTimeScale(0.0f);
    if (Tarnwick::SoundManager* sounds = GameplayServices::Sounds()) sounds->PauseMusic();
}

void IngameManager::Resume() {
    if (!isPaused_) return;
    isPaused_ = false;
    // The finger that pressed RESUME (or the key) is still this frame's press: taps count from the next.
    tapsFromFrameCount_ = engine().clock().frameCount() + 1;
    engine().clock().setTimeScale(1.0f);
    if (Tarnwick::SoundManager* sounds = GameplayServices::Sounds()) sounds->ResumeMusic();
}

bool IngameManager::TakesTaps() const {
    return !isPaused_ && engine().clock().frameCount() >= tapsFromFrameCount_;
}

bool IngameManager::callByName(std::string_view name) {
    if (name != "CompletedLevel") return false;
    CompletedLevel();
    return true;
}

// --- shots and pieces ------------------------------------------------------------------------------

void IngameManager::HandlePlayerShoot() {
    --totalBullet_;
    if (totalBullet_ == 0) startTask(CRWaitAndCheckGameOver());
}

engine::Task IngameManager::CRWaitAndCheckGameOver() {
    co_await engine::waitSeconds(kLossCheckDelay);
    // A level won (or otherwise ended) meanwhile keeps its outcome.
    if (ingameState_ != Tarnwick::IngameState::Ingame_Playing) co_return;
    if (!isRevived_ && isRewardedVideoReady && isRewardedVideoReady())
        Revive();
    else
        GameOver();
}

void IngameManager::UpdateDestroyedTargetPiece() {
    ++destroyedTargetPiece_;
    LevelProgressChanged.raise(destroyedTargetPiece_, totalTargetPiece_);
    if (destroyedTargetPiece_ == totalTargetPiece_) invoke("CompletedLevel", kWinDelay);
}

// --- music -----------------------------------------------------------------------------------------

void IngameManager::PlayBackgroundMusic(float delay) {
    startTask(CRPlayBGMusic(delay));
}

void IngameManager::StopBackgroundMusic(float delay) {
    startTask(CRStopBGMusic(delay));
}

void IngameManager::PauseBackgroundMusic(float delay) {
    startTask(CRPauseBGMusic(delay));
}

void IngameManager::ResumeBackgroundMusic(float delay) {
    startTask(CRResumeBGMusic(delay));
}

engine::Task IngameManager::CRPlayBGMusic(float delay) {
    co_await engine::waitSeconds(delay);
    if (Tarnwick::SoundManager* sounds = GameplayServices::Sounds())
        sounds->PlayMusic(backgroundMusicClip_, kMusicFadeSeconds);
}

engine::Task IngameManager::CRStopBGMusic(float delay) {
    co_await engine::waitSeconds(delay);
    if (Tarnwick::SoundManager* sounds = GameplayServices::Sounds()) sounds->StopMusic(kMusicFadeSeconds);
}

engine::Task IngameManager::CRPauseBGMusic(float delay) {
    co_await engine::waitSeconds(delay);
    if (Tarnwick::SoundManager* sounds = GameplayServices::Sounds()) sounds->PauseMusic();
}

engine::Task IngameManager::CRResumeBGMusic(float delay) {
    co_await engine::waitSeconds(delay);
    if (Tarnwick::SoundManager* sounds = GameplayServices::Sounds()) sounds->ResumeMusic();
}
