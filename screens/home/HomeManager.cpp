/*
 * Ties the objects of one scene to longer-lived ones: start() lends the sub-views to the home view
 * and has it shown, and onDestroy() takes them back. The view manager, the services and the home
 * view may each be absent, and the step that needs them is then skipped. Each frame update() turns
 * the decoration by the elapsed time, with the rings' direction taken from changeRotation_, which
 * one endless task flips every rand_ seconds.
 */
#include "screens/home/HomeManager.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "data/PreferenceKey.h"
#include "gameplay/IngameManager.h"
#include "online/LeaderboardManager.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "screens/flow/ViewManager.h"
#include "screens/home/HomeViewController.h"
#include "services/ServicesManager.h"

#include <algorithm>

namespace {
constexpr int kMinReverseSeconds = 10;
constexpr int kMaxReverseSeconds = 15;  // exclusive: 10 to 14 s
}  // namespace

void HomeManager::start() {
    engine().clock().setTargetFrameRate(kTargetFrameRate);
    // Must come before the view is shown: the home view's OnShow() hides the sub-views through
    // these very slots.
    PlugSubViews();
    if (ViewManager* views = ViewManager::Instance())
        views->OnLoadingSceneDone(engine().scenes().activeSceneName());
    // Drawn once, before the first update() starts the timer that waits on it, so both halves of
    // the cycle last equally long.
    rand_ = engine().random().range(kMinReverseSeconds, kMaxReverseSeconds);
    DressGun();
    Tarnwick::ShowChosenBackground(listBackgroundSelectionData, IngameManager::EnvironmentType());
    ReportLevelToTheLeaderboard();
}

// Only a player who chose a name has a line on the board; the post runs on the long-lived client.
void HomeManager::ReportLevelToTheLeaderboard() {
    if (engine().preferences().getString(Tarnwick::PreferenceKey::SAVED_USER_NAME_PPK, "").empty()) return;
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    if (LeaderboardManager* leaderboard = services ? services->LeaderboardManager() : nullptr)
        leaderboard->SetPlayerLeaderboardData();
}

void HomeManager::onDestroy() {
    UnplugSubViews();
}

void HomeManager::PlugSubViews() {
    HomeViewController* home = HomeViewController::Current();
    if (!home) return;
    home->dailyRewardViewControl = dailyRewardView;
    home->environmentViewControl = environmentView;
    home->leaderboardView = leaderboardView;
}

// The home view outlives the scene: it must not keep sub-views that die with it.
void HomeManager::UnplugSubViews() {
    HomeViewController* home = HomeViewController::Current();
    if (!home) return;
    // Each slot is cleared only while it still holds this scene's own sub-view, so one that
    // another HomeManager has plugged in since is kept.
    if (home->dailyRewardViewControl == dailyRewardView) home->dailyRewardViewControl = nullptr;
    if (home->environmentViewControl == environmentView) home->environmentViewControl = nullptr;
    if (home->leaderboardView == leaderboardView) home->leaderboardView = nullptr;
}

// A stored selection beyond the list (a shorter gun list in a later version) shows the nearest gun.
void HomeManager::DressGun() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    const CharacterContainer* characters = services ? services->CharacterContainer() : nullptr;
    // Without services, a container or a selected character, the mesh is left as it is.
    if (const CharacterController* gun = characters ? characters->SelectedCharacter() : nullptr)
        gun->PutLookOn(characterMeshFilter, characterMeshRenderer);
}

void HomeManager::update() {
    const float dt = engine().clock().deltaTime();
    // The medium ring takes the opposite sign, so it runs against the other two in both halves of
    // the cycle. Scaling by dt keeps the speeds independent of the frame rate: at 1/60 s a frame,
    // the big ring turns 15 / 60 = 0.25 degrees.
    const float sense = changeRotation_ ? -1.0f : 1.0f;
    Turn(bigTargetTrans, sense * kBigRingSpeed * dt);
    Turn(mediumTargetTrans, -sense * kMediumRingSpeed * dt);
    Turn(normalTargetTrans, sense * kNormalRingSpeed * dt);
    Turn(characterTrans, -kGunSpeed * dt);
    // The rings' first frame turns them unreversed; the timer starts after it.
    if (!timerStarted_) {
        // The flag lets the timer start only once; a second task would flip the same fields out of
        // step.
        timerStarted_ = true;
        startTask(CRChangingRotation());
    }
}

void HomeManager::Turn(engine::Transform* decoration, float degrees) {
    if (decoration)
        decoration->setLocalRotation(decoration->localRotation() * engine::quatFromEuler({0, degrees, 0}));
}

engine::Task HomeManager::CRChangingRotation() {
    for (;;) {
        // r_ and changeRotation_ change together. With rand_ = 12 the rings run reversed for 12 s,
        // then forward for 12 s, a full cycle of 24 s.
        r_ = 0;
        changeRotation_ = true;
        co_await engine::waitSeconds(rand_);
        r_ = 1;
        changeRotation_ = false;
        co_await engine::waitSeconds(rand_);
    }
}
