#include "gameplay/PoolManager.h"

#include "gameplay/BulletController.h"
#include "gameplay/ItemController.h"
#include "gameplay/TargetController.h"
#include "platform/base/Assert.h"
#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"

#include <algorithm>

namespace {

bool IsFree(const engine::Component* pooled) {
    return !pooled->gameObject().activeInHierarchy();
}

// What every pool hands out: a live object that nobody uses (inactive), so no two users share one. A
// pooled object destroyed during the scene would leave the pool holding a pointer about to dangle.
template <class T>
T* Handed(T& pooled) {
    SPINSHOT_ASSERT(!pooled.gameObject().isDestroyed(), "pooled objects are never destroyed during a scene");
    SPINSHOT_ASSERT(IsFree(&pooled), "a pool hands out only inactive objects");
    return &pooled;
}

// Clones `original` at the world origin, unturned and without a parent, and keeps the clone inactive.
template <class T>
T* CloneInactive(T& original) {
    engine::GameObject* clone = original.engine().world().instantiate(
        original.gameObject(), engine::Vec3{0.0f}, engine::Quat{1, 0, 0, 0});
    if (!clone) return nullptr;
    clone->setActive(false);
    return clone->template getComponent<T>();
}

// The first free object of `pool`, or a new clone of `original` appended to it.
template <class T>
T* TakeFree(std::vector<T*>& pool, T* original) {
    const auto found = std::find_if(pool.begin(), pool.end(), [](T* pooled) { return IsFree(pooled); });
    if (found != pool.end()) return Handed(**found);
    T* clone = original ? CloneInactive(*original) : nullptr;
    if (clone) pool.push_back(clone);
    return clone ? Handed(*clone) : nullptr;
}

// Appends inactive clones of `original` until `pool` holds `count` objects.
template <class T>
void FillTo(std::vector<T*>& pool, T* original, std::size_t count) {
    if (!original) return;
    pool.reserve(count);
    while (pool.size() < count) {
        T* clone = CloneInactive(*original);
        if (!clone) return;
        pool.push_back(clone);
    }
}

}  // namespace

PoolManager* PoolManager::instance_ = nullptr;

void PoolManager::awake() {
    engine::claimNewestInstance(instance_, *this);
}

void PoolManager::onDestroy() {
    engine::releaseInstance(instance_, *this);
}

ItemController* PoolManager::GetCoinControl() {
    return TakeFree(listCoinControl, coinControlTemplate);
}

BulletController* PoolManager::GetBulletControl() {
    return TakeFree(listBulletControl, bulletControlTemplate);
}

void PoolManager::ReserveCoinsAndBullets(std::size_t coins, std::size_t bullets) {
    FillTo(listCoinControl, coinControlTemplate, coins);
    FillTo(listBulletControl, bulletControlTemplate, bullets);
}

TargetController* PoolManager::GetTargetControl(Tarnwick::TargetSize targetSize) {
    const auto fits = [targetSize](TargetController* ring) {
        return ring && IsFree(ring) && ring->TargetSize() == targetSize;
    };
    const auto free = std::find_if(listTargetControl.begin(), listTargetControl.end(), fits);
    if (free != listTargetControl.end()) return Handed(**free);
    const auto original =
        std::find_if(listTargetControlTemplate.begin(), listTargetControlTemplate.end(), fits);
    if (original == listTargetControlTemplate.end()) return nullptr;
    TargetController* clone = CloneInactive(**original);
    if (clone) listTargetControl.push_back(clone);
    return clone ? Handed(*clone) : nullptr;
}
