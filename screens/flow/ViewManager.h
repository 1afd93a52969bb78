#pragma once
// The one object every scene change passes through. It survives scene loads with its four top-level
// views, shows the view of each scene once that scene reports itself loaded, and carries the screen
// tweens and the button click sound.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <initializer_list>
#include <string>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class HomeViewController;
class IngameViewController;
class LoadingViewController;
class CharacterViewController;
class ViewController;

class ViewManager : public engine::Component {
  public:
    static ViewManager* Instance() { return instance_; }

    // Scene data: views inside the view manager's own object tree. A view whose scene is not built
    // yet may be missing; its scene then shows nothing new.
    ViewController* homeViewControl = nullptr;
    ::LoadingViewController* loadingViewControl = nullptr;
    ::IngameViewController* ingameViewControl = nullptr;
    ::CharacterViewController* characterViewControl = nullptr;

    ::LoadingViewController* LoadingViewController() const { return loadingViewControl; }
    ::IngameViewController* IngameViewController() const { return ingameViewControl; }
    ::CharacterViewController* CharacterViewController() const { return characterViewControl; }

    void MoveRect(engine::RectTransform* rect, engine::Vec2 startPos, engine::Vec2 endPos, float movingTime);
    void ScaleRect(engine::RectTransform* rect, engine::Vec2 startScale, engine::Vec2 endScale,
                   float scalingTime);
    engine::Task CRFadingImage(engine::Image* image, float startAlpha, float endAlpha, float fadingTime);
    void LoadScene(std::string sceneName, float delay);
    void OnLoadingSceneDone(const std::string& sceneName);
    void PlayClickButtonSound();

  protected:
    void awake() override;
    void update() override;
    void onDestroy() override;

  private:
    engine::Task CRMovingRect(engine::RectTransform* rect, engine::Vec2 startPos, engine::Vec2 endPos,
                              float movingTime);
    engine::Task CRScalingRect(engine::RectTransform* rect, engine::Vec2 startScale, engine::Vec2 endScale,
                               float scalingTime);
    engine::Task CRLoadingScene(std::string sceneName, float delay);
    // The back key goes to the view that is shown.
    void HandBackKeyToShownView();
    static void ShowView(ViewController* shown, std::initializer_list<ViewController*> hidden);
    // The level tells its progress and its start through events; the view manager passes them on.
    void ListenToTheLevel();
    void StopListeningToTheLevel();
    void ShowLevelProgress(int destroyedPieces, int totalPieces);

    static ViewManager* instance_;
};
