#pragma once
// The two single-instance rules of the game's controllers, kept in one place.
//
// The newest wins (the level's controllers): a controller that wakes while an older one is still
// registered destroys the older one's scene object at once and takes its place.
// The first wins (the long-lived registry and view manager): a later copy, brought in by the next
// scene, destroys its own scene object at once, and the first one is kept across scene loads.
// Either way a controller clears the registration on its destruction only while it still holds it, so
// a replaced controller never unregisters its successor.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

template <class T>
void claimNewestInstance(T*& instance, T& self) {
    if (instance && instance != &self) {
        T* older = instance;
        instance = &self;  // the older one's onDestroy must see that it was replaced
        self.engine().world().destroy(&older->gameObject());
    }
    instance = &self;
}

// False when `self` is a later copy, whose object is destroyed now: its awake() must stop there.
template <class T>
bool claimFirstInstance(T*& instance, T& self) {
    if (instance && instance != &self && !instance->gameObject().isDestroyed()) {
        self.engine().world().destroy(&self.gameObject());
        return false;
    }
    instance = &self;
    self.engine().world().dontDestroyOnLoad(&self.gameObject());
    return true;
}

template <class T>
void releaseInstance(T*& instance, const T& self) {
    if (instance == &self) instance = nullptr;
}

}  // namespace engine
