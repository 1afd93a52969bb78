/*
 * Load requests are only recorded when made; processPendingLoads() carries them out, the plain one
 * first, then the asynchronous ones whose time is up. Both kinds end in replaceScene(), which
 * swaps the scene and runs its builder. Names are checked at the request, so the builder lookup
 * there succeeds.
 */
#include "platform/core/SceneManager.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/storage/PreferenceStore.h"

namespace engine {

void SceneManager::registerScene(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        log::warning("Scenes: no scene named '" + name + "' is built; load refused");
        return false;
    }
    // A second request before the next processing overwrites the first, so the last one wins.
    pendingPlainLoad_ = name;
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::loadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<SceneLoadOperation>();
    operation->sceneName_ = name;
    if (!hasScene(name)) {
        log::warning("Scenes: no scene named '" + name + "' is built; load refused");
        operation->done_ = true;  // nothing will come; whoever waits is not left hanging
        return operation;
    }
    asyncLoads_.push_back(operation);
    return operation;
}

const std::string& SceneManager::activeSceneName() const {
    return engine_.world().activeScene().name();
}

void SceneManager::processPendingLoads(double realSeconds) {
    if (!pendingPlainLoad_.empty()) {
        // Emptied before the builder runs, so that a loadScene() made inside the builder survives
        // until the next call.
        const std::string name = std::move(pendingPlainLoad_);
        pendingPlainLoad_.clear();
        replaceScene(name);
    }
    for (std::size_t i = 0; i < asyncLoads_.size(); ++i) {
        auto operation = asyncLoads_[i];
        operation->elapsedSeconds_ += realSeconds;
        const double share = asyncLoadSeconds_ > 0.0 ? operation->elapsedSeconds_ / asyncLoadSeconds_ : 1.0;
        if (share < 1.0) {
            // With 0.3 s to load, 0.15 s elapsed gives a share of 0.5 and a progress of 0.45.
            operation->progress_ = static_cast<float>(share * 0.9);
            continue;
        }
        // Leaves the list before its builder runs, since that may append loads; the local pointer
        // keeps the operation alive.
        asyncLoads_.erase(asyncLoads_.begin() + static_cast<std::ptrdiff_t>(i));
        --i;
        replaceScene(operation->sceneName_);
        operation->progress_ = 1.0f;
        operation->done_ = true;
    }
}

void SceneManager::replaceScene(const std::string& name) {
    World& world = engine_.world();
    world.replaceActiveScene(name);
    {
        World::BuildScope build(world);
        builders_.at(name)(engine_);
    }
    ++loadCount_;
    engine_.preferences().flush();
}

}  // namespace engine
