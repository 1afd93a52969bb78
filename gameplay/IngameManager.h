#pragma once
// The controller of one level attempt in the "Ingame" scene: builds the level from the level table,
// owns the level's state and publishes every change of it, counts shots and destroyed pieces,
// decides win and loss, grants the single revive, drives the level music and advances the saved level.
#include "data/BackgroundSelectionData.h"
#include "data/EnvironmentType.h"
#include "data/IngameState.h"
#include "data/LevelConfig.h"
#include "data/SoundClip.h"
#include "platform/base/Event.h"
#include "platform/core/Component.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class ParticleSystem;
}

class IngameManager : public engine::Component {
  public:
    // --- process-wide ----------------------------------------------------------------------------
    static IngameManager* Instance() { return instance_; }
    static engine::Event<Tarnwick::IngameState> GameStateChanged;  // starts with one do-nothing handler
    static Tarnwick::EnvironmentType EnvironmentType() { return environmentType_; }
    static void SetEnvironmentType(Tarnwick::EnvironmentType type) { environmentType_ = type; }
    // Raised with the active scene's name in the level's set-up, before the first state is published:
    // the views show the in-game view then, so that it hears the first state.
    static engine::Event<const std::string&> SceneStarted;
    // Raised on every destroyed piece with the pieces destroyed so far and the level's total.
    static engine::Event<int, int> LevelProgressChanged;

    // --- scene data ------------------------------------------------------------------------------
    int testingLevel = 0;
    float reviveWaitTime = 5.0f;
    int extraBulletAfterWatchingAd = 5;
    std::vector<Tarnwick::LevelConfig> listLevelConfig;
    engine::Transform* completedLevelEffectsTrans = nullptr;
    std::vector<engine::ParticleSystem*> completedLevelEffects;
    std::vector<Tarnwick::BackgroundSelectionData> listBackgroundSelectionData;
    // Whether a rewarded video can be shown now, which the revive offer needs; the scene's author
    // connects it to the advert orchestration. Unset, no video is ever ready.
    std::function<bool()> isRewardedVideoReady;

    // --- read-only properties --------------------------------------------------------------------
    Tarnwick::IngameState IngameState() const { return ingameState_; }
    float ReviveWaitTime() const { return reviveWaitTime; }
    int CurrentLevel() const { return currentLevel_; }
    int TotalBullet() const { return totalBullet_; }
    bool IsRevived() const { return isRevived_; }
    int TotalTargetPiece() const { return totalTargetPiece_; }
    int DestroyedTargetPiece() const { return destroyedTargetPiece_; }

    // --- operations ------------------------------------------------------------------------------
    void PlayingGame();
    void Revive();
    void GameOver();
    void CompletedLevel();
    void SetContinueGame();
    void UpdateDestroyedTargetPiece();
    void HandlePlayerShoot();
    bool IsAbleToShoot() const { return totalBullet_ > 0; }

    // The player's pause: the level's time stands still (the time scale is 0) and its music is paused
    // until Resume(). Only a level being played pauses; the other states have screens of their own.
    void Pause();
    void Resume();
    bool IsPaused() const { return isPaused_; }
    // False while paused and in the frame the pause ended: the press that ended it (on the pause
    // panel's resume button) is no shot.
    bool TakesTaps() const;

    // Runs after the gun's set-up (PlayerController uses a lower order).
    int executionOrder() const override { return 0; }
    bool callByName(std::string_view name) override;

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    void SetIngameState(Tarnwick::IngameState state);
    void ShowChosenEnvironment();
    void BuildLevel();
    void PlaceRing(const Tarnwick::TargetConfig& targetConfig);
    void ReservePooledObjects() const;
    void PlayBackgroundMusic(float delay);
    void StopBackgroundMusic(float delay);
    void PauseBackgroundMusic(float delay);
    void ResumeBackgroundMusic(float delay);
    engine::Task CRPlayBGMusic(float delay);
    engine::Task CRStopBGMusic(float delay);
    engine::Task CRPauseBGMusic(float delay);
    engine::Task CRResumeBGMusic(float delay);
    engine::Task CRWaitAndCheckGameOver();

    static IngameManager* instance_;
    static Tarnwick::EnvironmentType environmentType_;

    int currentLevel_ = 0;
    int totalBullet_ = 0;
    bool isRevived_ = false;
    Tarnwick::IngameState ingameState_ = Tarnwick::IngameState::Ingame_GameOver;
    Tarnwick::SoundClip backgroundMusicClip_;
    int totalTargetPiece_ = 0;
    int destroyedTargetPiece_ = 0;
    bool isPaused_ = false;
    std::uint64_t tapsFromFrameCount_ = 0;  // the clock's first frame count at which taps count again
    int totalCoin_ = 0;                     // coins the built level's pieces carry
};
