#pragma once
// The single-instance rule of the "Ingame" scene's controllers: the newest one wins. A controller that
// wakes while an older one is still registered destroys the older one's scene object at once and takes
// its place; on destruction it clears the registration only while it still holds it, so a replaced
// controller never unregisters its successor.
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

template <class T>
void ClaimNewestInstance(T*& instance, T& self) {
    if (instance && instance != &self) {
        T* older = instance;
        instance = &self;  // the older one's onDestroy must see that it was replaced
        self.engine().world().destroy(&older->gameObject());
    }
    instance = &self;
}

template <class T>
void ReleaseInstance(T*& instance, const T& self) {
    if (instance == &self) instance = nullptr;
}
