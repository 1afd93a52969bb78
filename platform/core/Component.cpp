/*
 * Forwards a component's requests to its object, world and task scheduler, keeping only the
 * enabled flag up to date itself.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

Transform& Component::transform() const {
    // gameObject_ is null until GameObject::attach() sets it, so a component's constructor can't
    // call this or engine().
    return gameObject_->transform();
}

Engine& Component::engine() const {
    return gameObject_->engine();
}

bool Component::isActiveAndEnabled() const {
    return running_;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    World& world = gameObject_->world();
    if (enabled) {
        // On an inactive object, or one still awaiting its build, only the flag changes here.
        if (gameObject_->activeInHierarchy() && !gameObject_->awaitingBuild_) world.enableComponent(*this);
    } else {
        world.disableComponent(*this);
    }
}

TaskHandle Component::startTask(Task task) {
    if (!running_) return {};
    return engine().tasks().start(*this, std::move(task));
}

void Component::stopAllTasks() {
    engine().tasks().stopAllOwnedBy(*this);
}

void Component::invoke(std::string_view name, float delaySeconds) {
    // Unlike startTask(), this doesn't check running_, so a disabled component's request is passed
    // on too.
    engine().tasks().invoke(*this, name, delaySeconds);
}

}  // namespace engine
