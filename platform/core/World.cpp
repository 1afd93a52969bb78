/*
 * Runs the life of scene objects: creation, activation, the per-frame hooks and destruction.
 * Activation flows from updateActivity() down the tree to enableComponent(), which calls awake()
 * once, registers the component and calls onEnable(); startPhase() then calls start(), and from
 * there the walks over behaviours_ reach it. Hooks may create, hide or destroy objects while lists
 * are being walked, so the code works on snapshots, indexes and side lists. Destroyed objects keep
 * their memory until collectGarbage() or shutdown(), which is why raw pointers in those lists stay
 * valid within a phase.
 */
#include "platform/core/World.h"

#include "platform/base/InsertionSort.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"

#include <algorithm>
#include <array>

namespace engine {

bool World::runsBefore(const Component* a, const Component* b) {
    // sequence_ is handed out once per attached component, so there are no ties: components of
    // equal order run in the sequence they were attached.
    return a->order_ != b->order_ ? a->order_ < b->order_ : a->sequence_ < b->sequence_;
}

World::World(Engine& engine) : engine_(engine) {
    scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
    persistentScene_ = scenes_.back().get();
    scenes_.push_back(std::make_unique<Scene>(""));
    activeScene_ = scenes_.back().get();
    behaviours_.reserve(512);
    addedBehaviours_.reserve(64);
    pendingStart_.reserve(64);
    startBatch_.reserve(64);
}

namespace {

// Visits a copy of `items`, so that the visits may change the vector itself; a short copy stays on the
// stack, as activating an object with a few children must not allocate.
template <class Visit>
void forEachInSnapshot(const std::vector<Transform*>& items, Visit visit) {
    constexpr std::size_t kOnStack = 32;
    if (items.size() > kOnStack) {
        const std::vector<Transform*> copy = items;
        for (Transform* item : copy) visit(item);
        return;
    }
    std::array<Transform*, kOnStack> copy{};
    std::copy(items.begin(), items.end(), copy.begin());
    const std::size_t count = items.size();
    for (std::size_t i = 0; i < count; ++i) visit(copy[i]);
}

}  // namespace

World::~World() {
    // Destroying what is left still runs hooks and reaches the engine's tasks, so the engine must
    // outlive this call; after an explicit shutdown() the object list is already empty.
    shutdown();
}

void World::shutdown() {
    // A snapshot: hooks may create or destroy objects while the world winds down.
    std::vector<GameObject*> roots;
    for (const std::unique_ptr<GameObject>& object : objects_)
        if (!object->transform().parent()) roots.push_back(object.get());
    for (GameObject* root : roots) destroy(root);
    graveyard_.clear();
    pendingStart_.clear();
    objects_.clear();
}

// --- objects -------------------------------------------------------------------------------------------

GameObject* World::createObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : activeScene_;
    objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    GameObject& object = *objects_.back();
    if (parent) {
        parent->children_.push_back(&object.transform());
        object.transform().parent_ = parent;
    } else {
        scene->roots().push_back(&object.transform());
    }
    object.activeInHierarchy_ = object.activeSelf_ && parentActive(object);
    // The flag holds until closeBuild(): activity changes are still recorded on the object, but
    // its hooks wait.
    if (buildDepth_ > 0) {
        object.awaitingBuild_ = true;
        builtObjects_.push_back(&object);
    }
    return &object;
}

GameObject* World::createTemplate(std::string name, GameObject::Recipe recipe, Transform* parent) {
    BuildScope build(*this);
    GameObject* root = createObject(std::move(name), parent);
    root->setActive(false);
    root->recipe_ = std::make_shared<const GameObject::Recipe>(std::move(recipe));
    (*root->recipe_)(*root);
    // The recipe may have switched the root on, and a template has to stay inactive.
    root->setActive(false);
    return root;
}

GameObject* World::instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    if (!original.recipe_) {
        log::error("World: '" + original.name() + "' is not a template and cannot be cloned");
        return nullptr;
    }
    BuildScope build(*this);
    GameObject* clone = createObject(original.name(), parent);
    clone->setActive(false);
    clone->recipe_ = original.recipe_;
    clone->layer_ = original.layer_;
    (*clone->recipe_)(*clone);
    // Set after the recipe, so that the requested pose replaces one the recipe gave the root; both
    // setters take world values, whatever the parent.
    clone->transform().setPosition(position);
    clone->transform().setRotation(rotation);
    // Still inside the build, so hooks run only when the outermost scope closes, with the pose
    // already in place.
    clone->setActive(original.activeSelf());
    return clone;
}

void World::destroy(GameObject* object) {
    if (!object || object->destroyed_) return;
    if (object->activeInHierarchy_) {
        // Putting the whole tree to sleep first means its onDisable() hooks run before the first
        // onDestroy() in it.
        object->activeSelf_ = false;
        updateActivity(*object, parentActive(*object));
    }
    destroyTree(*object);
    // Only the top is unlinked; the children stay attached to their dead parent and are freed in
    // the same collection.
    object->transform().detachFromParent();
}

void World::destroyTree(GameObject& object) {
    if (object.destroyed_) return;
    object.destroyed_ = true;
    graveyard_.push_back(&object);
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& component = *object.components_[i];
        disableComponent(component);
        engine_.tasks().cancelInvokesOf(component);
        // onDestroy() pairs with awake(): a component that never woke, as in an object that was
        // never active, gets neither.
        if (component.awakened_ && !component.destroyed_) {
            component.destroyed_ = true;
            component.onDestroy();
        }
        component.destroyed_ = true;
    }
    const std::vector<Transform*> children = object.transform().children();
    for (Transform* child : children) destroyTree(child->gameObject());
}

void World::dontDestroyOnLoad(GameObject* object) {
    if (!object || object->destroyed_) return;
    Transform* root = &object->transform();
    while (root->parent()) root = root->parent();
    GameObject& rootObject = root->gameObject();
    if (rootObject.scene_ == persistentScene_) return;
    // Detaching comes before the scene change, because a root is looked up in the list of the
    // scene it belongs to at that moment.
    root->detachFromParent();
    moveTreeToScene(rootObject, *persistentScene_);
    persistentScene_->roots().push_back(root);
}

void World::moveTreeToScene(GameObject& object, Scene& scene) {
    object.scene_ = &scene;
    for (Transform* child : object.transform().children()) moveTreeToScene(child->gameObject(), scene);
}

void World::afterReparent(GameObject& object, bool /*wasActive*/) {
    Transform* parent = object.transform().parent();
    Scene* scene = parent ? parent->gameObject().scene() : object.scene_;
    // Moving to the scene root keeps the object's scene; a parent in another scene pulls the whole
    // subtree over.
    if (scene != object.scene_) moveTreeToScene(object, *scene);
    updateActivity(object, parentActive(object));
}

// --- scenes --------------------------------------------------------------------------------------------

void World::replaceActiveScene(std::string name) {
    // Copied because destroy() takes each root out of the list being walked.
    const std::vector<Transform*> roots = activeScene_->roots();
    for (Transform* root : roots) destroy(&root->gameObject());
    auto old = std::find_if(scenes_.begin(), scenes_.end(),
                            [&](const std::unique_ptr<Scene>& s) { return s.get() == activeScene_; });
    *old = std::make_unique<Scene>(std::move(name));
    activeScene_ = old->get();
}

GameObject* World::find(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (const Scene* scene : {activeScene_, persistentScene_}) {
        for (Transform* root : scene->roots()) {
            GameObject& object = root->gameObject();
            if (object.name() != head) continue;
            if (slash == std::string_view::npos) return &object;
            // "Canvas/Panel/Button" splits at 6 into the root "Canvas" and the rest
            // "Panel/Button". A miss goes on to the next root of that name, so roots with equal
            // names do not hide each other's children.
            if (GameObject* found = object.findChild(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::allObjects() const {
    std::vector<GameObject*> result;
    result.reserve(objects_.size());
    for (const auto& object : objects_) {
        if (!object->destroyed_) result.push_back(object.get());
    }
    return result;
}

World::BuildScope::BuildScope(World& world) : world_(world) {
    ++world_.buildDepth_;
}

World::BuildScope::~BuildScope() {
    // Nested scopes only count, so cloning a template while a scene is being built leaves the
    // waking to the scene's scope.
    if (--world_.buildDepth_ == 0) world_.closeBuild();
}

void World::closeBuild() {
    std::vector<GameObject*> built;
    // Swapped out because the hooks below can open builds of their own, which fill builtObjects_
    // again.
    built.swap(builtObjects_);
    // All flags drop before the first hook, so that an awake() can activate any object of this
    // build with immediate effect.
    for (GameObject* object : built) object->awaitingBuild_ = false;
    for (GameObject* object : built) {
        if (!object->destroyed_ && object->activeInHierarchy_) wakeComponents(*object);
    }
}

// --- lifecycle -----------------------------------------------------------------------------------------

bool World::parentActive(const GameObject& object) const {
    const Transform* parent = object.transform().parent();
    return !parent || parent->gameObject().activeInHierarchy_;
}

void World::onComponentAttached(Component& component) {
    component.sequence_ = nextSequence_++;
    GameObject& object = component.gameObject();
    if (object.activeInHierarchy_ && !object.awaitingBuild_) enableComponent(component);
}

void World::updateActivity(GameObject& object, bool parentIsActive) {
    const bool shouldBeActive = parentIsActive && object.activeSelf_ && !object.destroyed_;
    if (shouldBeActive == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = shouldBeActive;
    if (!object.awaitingBuild_) {
        if (shouldBeActive) {
            wakeComponents(object);
        } else {
            sleepComponents(object);
        }
    }
    // The hooks may reparent children meanwhile: walk the children there were.
    forEachInSnapshot(object.transform().children(), [&](Transform* child) {
        // The flag is read again for each child, as an earlier hook may have switched this object
        // back.
        updateActivity(child->gameObject(), object.activeInHierarchy_);
    });
}

void World::wakeComponents(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        if (object.destroyed_ || !object.activeInHierarchy_) return;  // a hook destroyed or hid it
        enableComponent(*object.components_[i]);
    }
}

void World::sleepComponents(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) disableComponent(*object.components_[i]);
}

void World::enableComponent(Component& component) {
    if (component.destroyed_) return;
    if (!component.awakened_) {
        // Set before the call, so that a hook which re-enters here cannot run awake() twice.
        component.awakened_ = true;
        component.awake();
        if (component.destroyed_ || !component.gameObject().activeInHierarchy_) return;
    }
    // awake() has run even for a component that is switched off; onEnable() waits until it is
    // enabled.
    if (!component.enabled_ || component.running_) return;
    component.running_ = true;
    // Taken once per enabling and kept while registered: a changing order_ would break the sorting
    // that lower_bound relies on.
    component.order_ = component.executionOrder();
    registerBehaviour(component);
    component.onEnable();
}

void World::disableComponent(Component& component) {
    if (!component.running_) return;
    component.running_ = false;
    unregisterBehaviour(component);
    engine_.tasks().stopAllOwnedBy(component);
    component.onDisable();
}

void World::registerBehaviour(Component& component) {
    // Disabling does not remove the entry, so on, off and on again before the start leaves two;
    // startPhase() checks started_ and calls start() once.
    if (!component.started_) pendingStart_.push_back(&component);
    if (walkingDepth_ > 0) {
        // Inserting now would shift the indexes of the walk and could call one component twice.
        addedBehaviours_.push_back(&component);
    } else {
        insertSorted(component);
    }
}

void World::insertSorted(Component& component) {
    // With (0, 3), (0, 7) and (10, 1) in the list as (order, sequence), a new (0, 5) goes in
    // second.
    auto position = std::lower_bound(behaviours_.begin(), behaviours_.end(), &component,
                                     [](const Component* a, const Component* b) { return runsBefore(a, b); });
    behaviours_.insert(position, &component);
}

void World::unregisterBehaviour(Component& component) {
    auto added = std::find(addedBehaviours_.begin(), addedBehaviours_.end(), &component);
    // Enabled and disabled within one walk: it never reached behaviours_.
    if (added != addedBehaviours_.end()) {
        addedBehaviours_.erase(added);
        return;
    }
    auto it = std::find(behaviours_.begin(), behaviours_.end(), &component);
    if (it == behaviours_.end()) return;
    if (walkingDepth_ > 0) {
        *it = nullptr;  // the walk goes on by index; the hole is closed after it
        behavioursHaveHoles_ = true;
    } else {
        behaviours_.erase(it);
    }
}

void World::mergeAddedBehaviours() {
    if (behavioursHaveHoles_) {
        // Holes go first, because runsBefore() dereferences the entries that insertSorted()
        // compares.
        std::erase(behaviours_, nullptr);
        behavioursHaveHoles_ = false;
    }
    for (Component* component : addedBehaviours_) insertSorted(*component);
    addedBehaviours_.clear();
}

// --- frame phases --------------------------------------------------------------------------------------

// Calls one hook on every started, running component in execution order. Components enabled meanwhile
// join after the walk; disabled ones leave holes that are closed after it.
void World::walkBehaviours(void (Component::*hook)()) {
    ++walkingDepth_;
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Component* component = behaviours_[i];
        if (component && component->started_ && component->running_) (component->*hook)();
    }
    --walkingDepth_;
    mergeAddedBehaviours();
}

void World::fixedUpdatePhase() {
    walkBehaviours(&Component::fixedUpdate);
}

void World::startPhase() {
    // Components enabled by a start() are started in the same phase, after the current batch.
    while (!pendingStart_.empty()) {
        // Swapping gives start() an empty list to add to while the batch is walked, and both
        // vectors keep their storage for later frames.
        startBatch_.swap(pendingStart_);
        insertionSort(startBatch_, runsBefore);
        for (Component* component : startBatch_) {
            // An earlier start() in the batch may have disabled or destroyed this one; a disabled
            // one is queued again when it is next enabled.
            if (component->running_ && !component->started_ && !component->destroyed_) {
                component->started_ = true;
                component->start();
            }
        }
        startBatch_.clear();
    }
}

void World::updatePhase() {
    walkBehaviours(&Component::update);
}

void World::lateUpdatePhase() {
    walkBehaviours(&Component::lateUpdate);
}

void World::collectGarbage() {
    mergeAddedBehaviours();
    if (graveyard_.empty()) return;
    // A component destroyed before its start() must not be left waiting for it once it is freed.
    std::erase_if(pendingStart_, [](const Component* component) { return component->destroyed_; });
    // The graveyard owns nothing and only tells that there is something to free; the objects go by
    // their destroyed_ flag, and until then objectCount() includes them.
    graveyard_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& object) { return object->destroyed_; });
}

std::size_t World::runningBehaviourCount() const {
    // Holes left by a walk in progress are not counted, nor are components still waiting in
    // addedBehaviours_.
    return static_cast<std::size_t>(std::count_if(behaviours_.begin(), behaviours_.end(),
                                                  [](const Component* c) { return c != nullptr; }));
}

}  // namespace engine
