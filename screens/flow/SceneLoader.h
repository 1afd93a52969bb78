#pragma once
// The driver of the "Loading" scene: shows the loading view, loads the scene that the view manager
// recorded and animates the loading text and bar until that scene takes over.
#include "platform/core/Component.h"

#include <memory>
#include <string>

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class SceneLoader : public engine::Component {
  public:
    static constexpr float kDotSeconds = 0.05f;  // seconds between two steps of the loading text

    engine::SpriteRenderer* backgroundRender = nullptr;  // scene data: the full-screen background

    // The scene that the next visit to "Loading" loads; empty until the first scene change.
    static const std::string& TargetScene() { return targetScene_; }
    static void SetTargetScene(std::string sceneName) { targetScene_ = std::move(sceneName); }
    // The chosen environment's picture, shown behind every later loading screen; none until chosen.
    static const std::shared_ptr<engine::Sprite>& BackgroundSprite() { return backgroundSprite_; }
    static void SetBackgroundSprite(std::shared_ptr<engine::Sprite> background) {
        backgroundSprite_ = std::move(background);
    }

  protected:
    void start() override;

  private:
    engine::Task LoadingScene();

    static inline std::string targetScene_;
    static inline std::shared_ptr<engine::Sprite> backgroundSprite_;
};
