#pragma once
// The controller of the "Home" scene: shows the home view once the scene is loaded, plugs the scene's
// sub-views into it, dresses the decorative gun as the selected gun, shows the chosen environment's
// scenery and turns the decoration: three rings that reverse every `rand` seconds and the gun, which
// always turns the same way.
#include "data/BackgroundSelectionData.h"
#include "platform/core/Component.h"

#include <vector>

namespace engine {
class MeshFilter;
class MeshRenderer;
}  // namespace engine

class HomeSubView;

class HomeManager : public engine::Component {
  public:
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kBigRingSpeed = 15.0f;  // degrees per second
    static constexpr float kMediumRingSpeed = 20.0f;
    static constexpr float kNormalRingSpeed = 15.0f;
    static constexpr float kGunSpeed = 20.0f;

    // Scene data.
    engine::Transform* bigTargetTrans = nullptr;
    engine::Transform* mediumTargetTrans = nullptr;
    engine::Transform* normalTargetTrans = nullptr;
    engine::Transform* characterTrans = nullptr;
    engine::MeshFilter* characterMeshFilter = nullptr;
    engine::MeshRenderer* characterMeshRenderer = nullptr;
    std::vector<Tarnwick::BackgroundSelectionData> listBackgroundSelectionData;
    // The scene's sub-views, plugged into the home view for as long as the scene lives.
    HomeSubView* dailyRewardView = nullptr;
    HomeSubView* environmentView = nullptr;
    HomeSubView* leaderboardView = nullptr;

    bool ChangeRotation() const { return changeRotation_; }
    int Rand() const { return rand_; }  // seconds between two reversals of the rings, drawn per visit

  protected:
    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    engine::Task CRChangingRotation();
    void PlugSubViews();
    void UnplugSubViews();
    void DressGun();
    void ReportLevelToTheLeaderboard();
    void Turn(engine::Transform* decoration, float degrees);

    bool changeRotation_ = false;
    int r_ = 0;  // which half of the reversal cycle runs: 0 while reversed, 1 while not
    int rand_ = 10;
    bool timerStarted_ = false;
};
