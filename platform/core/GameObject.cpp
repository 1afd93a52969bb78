/*
 * Keeps an object's name, layer, active flag and components, and leaves the effects of activation
 * and attachment to the World. Paths are built by climbing parent transforms and resolved by
 * descending through children.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace engine {

namespace {
// Shared by all objects and raised only by a real change, so two differing readings mean some
// layer changed in between.
std::uint64_t gLayerChangeCounter = 0;  // main loop only
}

std::uint64_t GameObject::layerChanges() {
    return gLayerChangeCounter;
}

void GameObject::setLayer(int layer) {
    if (layer == layer_) return;
    layer_ = layer;
    ++gLayerChangeCounter;
}

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : world_(world), scene_(scene), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return world_.engine();
}

std::string GameObject::path() const {
    std::string result = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) {
        result = t->gameObject().name() + "/" + result;
    }
    return result;
}

void GameObject::setActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    world_.updateActivity(*this, world_.parentActive(*this));
}

void GameObject::attach(std::unique_ptr<Component> component) {
    // Taken before the move below empties the pointer; the back link is set before the world is
    // told.
    Component& added = *component;
    added.gameObject_ = this;
    components_.push_back(std::move(component));
    world_.onComponentAttached(added);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const std::size_t slash = path.find('/');
    // Without a slash, the npos length makes this the whole path.
    const std::string_view head = path.substr(0, slash);
    for (Transform* child : transform_.children()) {
        GameObject& object = child->gameObject();
        if (object.name() != head) continue;
        if (slash == std::string_view::npos) return &object;
        // A failed descent goes on to the next sibling: for "a/b", a first "a" without a "b"
        // doesn't end the search.
        if (GameObject* found = object.findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace engine
