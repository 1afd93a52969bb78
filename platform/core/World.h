#pragma once
// Owns every scene object and runs the component lifecycle (see Component.h for the hooks).
//
// While a build is open (BuildScope: a scene or a template clone being put together) activation
// hooks wait, so that components can be wired to each other before any awake()/onEnable() runs;
// closing the outermost build wakes the new active objects in creation order.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

class World {
  public:
    explicit World(Engine& engine);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return engine_; }

    // --- objects -----------------------------------------------------------------------------------
    GameObject* createObject(std::string name, Transform* parent = nullptr);
    // An inactive template built by `recipe`; clones run the same recipe, so references between the
    // clone's components point into the clone.
    GameObject* createTemplate(std::string name, GameObject::Recipe recipe, Transform* parent = nullptr);
    // Clones a template at a world position and rotation; the clone is active when the template is.
    GameObject* instantiate(const GameObject& original, Vec3 position, Quat rotation,
                            Transform* parent = nullptr);
    // Immediate: hooks run now, the object leaves the tree now, its memory is freed between frames.
    void destroy(GameObject* object);
    // Keeps a root object (and its tree) alive across scene loads.
    void dontDestroyOnLoad(GameObject* object);

    // --- scenes ------------------------------------------------------------------------------------
    Scene& activeScene() { return *activeScene_; }
    Scene& persistentScene() { return *persistentScene_; }
    // Destroys the active scene's objects and opens an empty scene of that name.
    void replaceActiveScene(std::string name);
    // Exact path from a root ("Canvas/Panel/Button"), active scene first, then the kept-alive objects.
    GameObject* find(std::string_view path) const;
    // Every live object, in creation order.
    std::vector<GameObject*> allObjects() const;

    class BuildScope {
      public:
        explicit BuildScope(World& world);
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;

      private:
        World& world_;
    };
    bool isBuilding() const { return buildDepth_ > 0; }

    // --- frame phases ------------------------------------------------------------------------------
    void fixedUpdatePhase();
    void startPhase();
    void updatePhase();
    void lateUpdatePhase();
    void collectGarbage();
    // The engine is going away: every object is destroyed as destroy() does it, so its components'
    // disable and destroy hooks run (instances let go, subscriptions end), then all are freed.
    void shutdown();

    std::size_t objectCount() const { return objects_.size(); }
    std::size_t runningBehaviourCount() const;

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void afterReparent(GameObject& object, bool wasActive);
    void updateActivity(GameObject& object, bool parentActive);
    void onComponentAttached(Component& component);
    void enableComponent(Component& component);
    void disableComponent(Component& component);
    void destroyTree(GameObject& object);
    void moveTreeToScene(GameObject& object, Scene& scene);
    void registerBehaviour(Component& component);
    void unregisterBehaviour(Component& component);
    static bool runsBefore(const Component* a, const Component* b);
    void walkBehaviours(void (Component::*hook)());
    void insertSorted(Component& component);
    void mergeAddedBehaviours();
    void closeBuild();
    void wakeComponents(GameObject& object);
    void sleepComponents(GameObject& object);
    bool parentActive(const GameObject& object) const;

    Engine& engine_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;

    std::vector<Component*> behaviours_;       // running components, sorted by (order, sequence)
    std::vector<Component*> addedBehaviours_;  // registered while a phase was walking behaviours_
    std::vector<Component*> pendingStart_;
    std::vector<Component*> startBatch_;
    std::vector<GameObject*> builtObjects_;  // created inside the open build, in creation order
    std::vector<GameObject*> graveyard_;
    std::uint64_t nextSequence_ = 1;
    int buildDepth_ = 0;
    int walkingDepth_ = 0;
    bool behavioursHaveHoles_ = false;
};

}  // namespace engine
