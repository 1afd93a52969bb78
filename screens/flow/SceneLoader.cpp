/*
 * Runs the loading screen: start() has the view manager show the active scene's view, then starts
 * a task that loads the recorded target scene in the background. While the load runs, the task
 * feeds the loading view's text and bar. The target and the picture are static, so they outlast
 * any one loader, and both must be set before start() reads them.
 */
#include "screens/flow/SceneLoader.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/render/SpriteRenderer.h"
#include "screens/flow/LoadingViewController.h"
#include "screens/flow/ViewManager.h"

namespace {

// The loading text cycles through three steps.
const char* loadingText(int step) {
    switch (step) {
        case 0:
            return "LOADING.";
        case 1:
            return "LOADING..";
        default:
            return "LOADING...";
    }
}

}  // namespace

void SceneLoader::start() {
    if (ViewManager* views = ViewManager::Instance())
        views->OnLoadingSceneDone(engine().scenes().activeSceneName());
    startTask(LoadingScene());
    if (backgroundSprite_ && backgroundRender) backgroundRender->setSprite(backgroundSprite_);
}

engine::Task SceneLoader::LoadingScene() {
    int dots = 0;
    if (!engine().scenes().hasScene(targetScene_)) {
        engine::log::error("Loading: no scene named '" + targetScene_ + "' to load");
        co_return;
    }
    // The finished load replaces this scene, and this task with it.
    const auto load = engine().scenes().loadSceneAsync(targetScene_);
    while (!load->isDone()) {
        // The step is taken before the counter moves on: it runs 0, 1, 2, then 0 again, and 2
        // takes the default text.
        const int step = dots++;
        if (step >= 2) dots = 0;
        ViewManager* views = ViewManager::Instance();
        ::LoadingViewController* view = views ? views->LoadingViewController() : nullptr;
        if (view) view->SetLoadingText(loadingText(step));
        co_await engine::waitSeconds(kDotSeconds);
        if (view) view->SetLoadingAmount(load->progress());
    }
}
