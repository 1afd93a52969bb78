#pragma once
// The real game, headless, as the player meets it: the scene data of assets/data, every scene of the
// catalogue, the simulated ad networks, a save in memory and a local clock that stands still until a
// test moves it. Frames are 1/60 s, so every timing is exact.
#include "platform/base/WallClock.h"
#include "platform/factory/StandardEngine.h"
#include "scenes/GameData.h"
#include "scenes/SoundLibrary.h"

#include <memory>
#include <string>

class DailyRewardViewController;
class EnvironmentItemController;
class EnvironmentViewController;
class HomeManager;
class HomeViewController;

namespace engine {
class RectTransform;
}

namespace fixtures {

class Game {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr engine::LocalDateTime kStartTime{2024, 3, 9, 10, 0, 0};

    // `prepare` runs on the fresh engine before the first scene opens (to fill the save).
    explicit Game(const std::function<void(engine::Engine&)>& prepare = {});
    ~Game();

    engine::Engine& engine() { return *engine_; }
    engine::FixedWallClock& clock() { return *clock_; }
    const scenes::GameData& data() const { return data_; }

    // Opens `scene` as the game's first scene and runs its first frame, in which it shows its view.
    void open(const std::string& scene);
    void run(double seconds);
    void frames(int count);
    // Presses the button at `path` as a finger would, in the next frame; fails the test when it
    // cannot be pressed (inactive, not interactable, off the screen, covered).
    void press(const std::string& path);
    // Why the button at `path` cannot be pressed now ("" when it can).
    std::string whyNotPressable(const std::string& path);

    HomeViewController& home() const;
    HomeManager& homeManager() const;
    EnvironmentViewController& environments() const;
    // The item of the environment named `name` ("DESERT").
    EnvironmentItemController& environment(const std::string& name) const;
    DailyRewardViewController& calendar() const;
    // Scrolls the environment list so that the item `name` sits in the middle of the screen.
    void centreEnvironment(const std::string& name);
    int totalCoins() const;
    void setTotalCoins(int coins);
    std::string text(const std::string& path) const;
    engine::RectTransform& rect(const std::string& path) const;
    bool active(const std::string& path) const;

  private:
    engine::FixedWallClock* clock_ = nullptr;
    std::unique_ptr<engine::StandardEngine> engine_;
    scenes::SoundLibrary sounds_;
    scenes::GameData data_;
};

}  // namespace fixtures
