#pragma once
// Scenes registered by name and built by code; loads replace the active scene between frames.
//
// A plain load happens at the end of the frame in which it was asked for. An asynchronous load reports
// its progress (0 to 0.9 while it "streams", 1 once done) and replaces the scene after
// asyncLoadSeconds of real time; either way the objects kept alive stay, and the new scene's
// start() calls run before its first frame. The preference store is made durable on every scene change.
#include "platform/base/AsyncOperation.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;

class SceneLoadOperation : public AsyncOperation {
  public:
    bool isDone() const override { return done_; }
    float progress() const override { return progress_; }
    const std::string& sceneName() const { return sceneName_; }

  private:
    friend class SceneManager;
    std::string sceneName_;
    double elapsedSeconds_ = 0.0;
    float progress_ = 0.0f;
    bool done_ = false;
};

class SceneManager {
  public:
    using Builder = std::function<void(Engine&)>;  // fills the freshly opened, empty scene

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void registerScene(std::string name, Builder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }

    // Unknown names are refused with one log line and change nothing.
    bool loadScene(const std::string& name);
    std::shared_ptr<SceneLoadOperation> loadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const;

    double asyncLoadSeconds() const { return asyncLoadSeconds_; }
    void setAsyncLoadSeconds(double seconds) { asyncLoadSeconds_ = seconds; }
    std::size_t loadCount() const { return loadCount_; }

    // Called by the frame loop between frames.
    void processPendingLoads(double realSeconds);

  private:
    void replaceScene(const std::string& name);

    Engine& engine_;
    std::map<std::string, Builder, std::less<>> builders_;
    std::string pendingPlainLoad_;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads_;
    double asyncLoadSeconds_ = 0.3;
    std::size_t loadCount_ = 0;
};

}  // namespace engine
