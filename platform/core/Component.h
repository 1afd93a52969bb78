#pragma once
// Base class of everything attached to a scene object.
//
// Lifecycle, in the order the engine calls it (all hooks optional):
//   awake()        once, when the object is first active in the hierarchy after it was built
//   onEnable()     each time the component becomes active and enabled
//   start()        once, before the first frame's update() after the first onEnable(); components that
//                  wait for start() are started in executionOrder(), then creation order
//   fixedUpdate()  every physics step (0.02 s of scaled time), once started
//   update()       every frame, once started
//   lateUpdate()   every frame, after every update() and the frame's tasks
//   onDisable()    each time it stops being active and enabled (also right before onDestroy)
//   onDestroy()    once, when its object is destroyed, if awake() ran
// Frame tasks (see Task.h) started by a component die when it is disabled or destroyed.
#include "platform/core/Task.h"

#include <cstdint>
#include <string_view>

namespace engine {

class Engine;
class GameObject;
class Transform;

class Component {
  public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lower numbers start and update first; ties keep creation order.
    virtual int executionOrder() const { return 0; }

    // Starts a frame task owned by this component; its first step runs inside this call. Refused (the
    // task never runs) while the component is not active and enabled, as there is no one to own it.
    TaskHandle startTask(Task task);
    void stopAllTasks();

    // Calls this component's operation `name` (see callByName) after `delaySeconds` of scaled time. The
    // call belongs to the component: it is dropped when the component is destroyed.
    void invoke(std::string_view name, float delaySeconds);
    // The operations that invoke() can reach, by name; returns false for an unknown name.
    virtual bool callByName(std::string_view /*name*/) { return false; }

  protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

  private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    std::uint64_t sequence_ = 0;  // creation order, ties in execution order
    int order_ = 0;               // executionOrder(), read when it starts running
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool running_ = false;  // between onEnable() and onDisable()
    bool destroyed_ = false;
};

}  // namespace engine
