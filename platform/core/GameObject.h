#pragma once
// A scene object: a name, an active flag, a layer, a transform and components.
// Objects are created, cloned and destroyed through the World; a destroyed object is detached at once
// and freed between frames, so a loop that is walking it never sees freed memory.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class Scene;
class World;

class GameObject {
  public:
    // A template's recipe: fills an empty, inactive root with its components and children.
    using Recipe = std::function<void(GameObject& root)>;

    GameObject(World& world, Scene* scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    // "Root/Child/Grandchild"
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer);
    // Grows with every change of any object's layer: one compare tells whether layers must be looked at.
    static std::uint64_t layerChanges();

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    World& world() const { return world_; }
    Engine& engine() const;
    bool isDestroyed() const { return destroyed_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* own = getComponent<T>()) return own;
        for (Transform* child : transform_.children()) {
            if (T* found = child->gameObject().getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* object = this; object;
             object = object->transform_.parent() ? &object->transform_.parent()->gameObject() : nullptr) {
            if (T* found = object->getComponent<T>()) return found;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Child by relative path ("Panel/Button"); nullptr when there is none.
    GameObject* findChild(std::string_view path) const;

    const std::shared_ptr<const Recipe>& recipe() const { return recipe_; }

  private:
    friend class World;
    friend class Component;

    void attach(std::unique_ptr<Component> component);

    World& world_;
    Scene* scene_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const Recipe> recipe_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the World once the object is placed
    bool destroyed_ = false;
    bool awaitingBuild_ = false;  // created inside an open build: hooks wait for its end
};

}  // namespace engine
