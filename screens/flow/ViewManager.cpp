#include "screens/flow/ViewManager.h"

#include "data/EasyType.h"
#include "gameplay/IngameManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SingleInstance.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/character/CharacterViewController.h"
#include "screens/flow/ElementLifetime.h"
#include "screens/flow/LoadingViewController.h"
#include "screens/flow/SceneLoader.h"
#include "screens/ingame/IngameViewController.h"
#include "screens/ingame/PlayingViewController.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

#include <cmath>

namespace {

// Every screen tween: `apply` gets the eased, clamped progress once per frame, the first time at once,
// until `duration` has passed or the element is destroyed, whichever comes first. Nothing assigns the
// end value afterwards: a long last frame leaves the element where the curve put it.
template <class Apply>
engine::Task easeInOutQuart(const engine::FrameClock& clock, float duration, engine::Component& element,
                            Apply apply) {
    const ElementLifetime::Token alive = ElementLifetime::Of(element.gameObject());
    const engine::GameObject* object = &element.gameObject();
    float t = 0.0f;
    while (t < duration && ElementLifetime::IsAlive(alive, *object)) {
        t += clock.deltaTime();
        apply(engine::clamp01(
            Tarnwick::EasyType::MatchedLerpType(Tarnwick::LerpType::EaseInOutQuart, t / duration)));
        co_await engine::nextFrame();
    }
}

// Anchored positions are compared in whole units (halves to the even neighbour, the default rounding).
bool roundsTo(engine::Vec2 position, engine::Vec2 target) {
    return std::nearbyint(position.x) == target.x && std::nearbyint(position.y) == target.y;
}

}  // namespace

ViewManager* ViewManager::instance_ = nullptr;

void ViewManager::awake() {
    if (!engine::claimFirstInstance(instance_, *this)) return;
    ListenToTheLevel();
}

// Instance is kept for the run; only the engine shutting down destroys it.
void ViewManager::onDestroy() {
    StopListeningToTheLevel();
    engine::releaseInstance(instance_, *this);
}

void ViewManager::ListenToTheLevel() {
    IngameManager::SceneStarted.subscribe(this,
                                          [this](const std::string& scene) { OnLoadingSceneDone(scene); });
    IngameManager::LevelProgressChanged.subscribe(
        this, [this](int destroyed, int total) { ShowLevelProgress(destroyed, total); });
}

void ViewManager::StopListeningToTheLevel() {
    IngameManager::SceneStarted.unsubscribe(this);
    IngameManager::LevelProgressChanged.unsubscribe(this);
}

void ViewManager::ShowLevelProgress(int destroyedPieces, int totalPieces) {
    if (ingameViewControl && ingameViewControl->PlayingViewControl())
        ingameViewControl->PlayingViewControl()->UpdateLevelProgressUI(destroyedPieces, totalPieces);
}

// --- tweens ---------------------------------------------------------------------------------------------

void ViewManager::MoveRect(engine::RectTransform* rect, engine::Vec2 startPos, engine::Vec2 endPos,
                           float movingTime) {
    startTask(CRMovingRect(rect, startPos, endPos, movingTime));
}

void ViewManager::ScaleRect(engine::RectTransform* rect, engine::Vec2 startScale, engine::Vec2 endScale,
                            float scalingTime) {
    startTask(CRScalingRect(rect, startScale, endScale, scalingTime));
}

// The set-up steps run when the task is made, which is the moment it starts: MoveRect, ScaleRect and
// the fade's callers start it at once.
engine::Task ViewManager::CRMovingRect(engine::RectTransform* rect, engine::Vec2 startPos,
                                       engine::Vec2 endPos, float movingTime) {
    if (!rect || roundsTo(rect->anchoredPosition(), endPos)) return {};
    rect->setAnchoredPosition(startPos);
    return easeInOutQuart(engine().clock(), movingTime, *rect, [rect, startPos, endPos](float eased) {
        rect->setAnchoredPosition(engine::lerp(startPos, endPos, eased));
    });
}

engine::Task ViewManager::CRScalingRect(engine::RectTransform* rect, engine::Vec2 startScale,
                                        engine::Vec2 endScale, float scalingTime) {
    if (!rect) return {};
    // The depth of a screen element's scale is always written as 0.
    rect->setLocalScale({startScale, 0.0f});
    return easeInOutQuart(engine().clock(), scalingTime, *rect, [rect, startScale, endScale](float eased) {
        rect->setLocalScale({engine::lerp(startScale, endScale, eased), 0.0f});
    });
}

engine::Task ViewManager::CRFadingImage(engine::Image* image, float startAlpha, float endAlpha,
                                        float fadingTime) {
    if (!image) return {};
    engine::Color startColor = image->color();
    startColor.a = startAlpha;
    engine::Color endColor = startColor;
    endColor.a = endAlpha;
    image->setColor(startColor);
    return easeInOutQuart(engine().clock(), fadingTime, *image, [image, startColor, endColor](float eased) {
        image->setColor(engine::lerp(startColor, endColor, eased));
    });
}

// --- scene flow -----------------------------------------------------------------------------------------

void ViewManager::LoadScene(std::string sceneName, float delay) {
    startTask(CRLoadingScene(std::move(sceneName), delay));
}

engine::Task ViewManager::CRLoadingScene(std::string sceneName, float delay) {
    co_await engine::waitSeconds(delay);
    // Leaving for a scene that does not exist would strand the player on the loading screen.
    if (!engine().scenes().hasScene(sceneName)) {
        engine::log::warning("Views: no scene named '" + sceneName + "'; staying in the current scene");
        co_return;
    }
    SceneLoader::SetTargetScene(sceneName);
    engine().scenes().loadScene("Loading");
}

void ViewManager::OnLoadingSceneDone(const std::string& sceneName) {
    ViewController* home = homeViewControl;
    ViewController* loading = loadingViewControl;
    ViewController* ingame = ingameViewControl;
    ViewController* character = characterViewControl;
    if (sceneName == "Home") {
        ShowView(home, {loading, ingame, character});
    } else if (sceneName == "Ingame") {
        ShowView(ingame, {loading, home, character});
    } else if (sceneName == "Character") {
        ShowView(character, {ingame, home, loading});
    } else if (sceneName == "Loading") {
        ShowView(loading, {ingame, home, character});
    }
}

// Views that a scene does not carry (yet) are left out.
void ViewManager::ShowView(ViewController* shown, std::initializer_list<ViewController*> hidden) {
    if (shown) {
        shown->gameObject().setActive(true);
        shown->OnShow();
    }
    for (ViewController* view : hidden) {
        if (view) view->gameObject().setActive(false);
    }
}

void ViewManager::update() {
    if (engine().input().backWentDown()) HandBackKeyToShownView();
}

void ViewManager::HandBackKeyToShownView() {
    for (ViewController* view : {homeViewControl, static_cast<ViewController*>(ingameViewControl),
                                 static_cast<ViewController*>(characterViewControl)}) {
        if (view && view->gameObject().activeSelf()) {
            view->OnBack();
            return;
        }
    }
}

void ViewManager::PlayClickButtonSound() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    Tarnwick::SoundManager* sound = services ? services->SoundManager() : nullptr;
    if (sound) sound->PlayOneSound(sound->button);
}
