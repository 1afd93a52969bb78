/*
 * Keeps two growing pools of cloned particle effects. Playing one takes the first inactive clone,
 * or adds a new one, then moves and activates it and starts a task that later switches it off,
 * which frees it again. ReserveEffects fills the same pools with inactive clones beforehand, so
 * that playing up to that many at once need not clone.
 */
#include "gameplay/EffectManager.h"

#include "platform/core/Engine.h"
#include "platform/core/SingleInstance.h"
#include "platform/render/ParticleSystem.h"

#include <algorithm>

namespace {

engine::ParticleSystem* CloneInactive(const engine::GameObject* original, engine::Vec3 pos) {
    // A template without a particle effect counts as missing: its clone could not be pooled and
    // would be left behind in the world.
    if (!original || !original->getComponent<engine::ParticleSystem>()) return nullptr;
    engine::GameObject* clone = original->world().instantiate(*original, pos, engine::Quat{1, 0, 0, 0});
    if (!clone) return nullptr;
    clone->setActive(false);
    return clone->getComponent<engine::ParticleSystem>();
}

}  // namespace

EffectManager* EffectManager::instance_ = nullptr;

void EffectManager::awake() {
    engine::claimNewestInstance(instance_, *this);
}

void EffectManager::onDestroy() {
    engine::releaseInstance(instance_, *this);
}

const engine::GameObject* EffectManager::TargetExplodeOriginal() const {
    return targetExplodeEffectTemplate ? &targetExplodeEffectTemplate->gameObject() : nullptr;
}

void EffectManager::PlayTargetExplodeEffect(engine::Vec3 pos) {
    PlayFromPool(listTargetExplodeEffect, TargetExplodeOriginal(), pos);
}

void EffectManager::PlayCollectCoinEffect(engine::Vec3 pos) {
    PlayFromPool(listCollectCoinEffect, collectCoinEffectTemplate, pos);
}

void EffectManager::ReserveEffects(std::size_t targetExplodeEffects, std::size_t collectCoinEffects) {
    FillTo(listTargetExplodeEffect, TargetExplodeOriginal(), targetExplodeEffects);
    FillTo(listCollectCoinEffect, collectCoinEffectTemplate, collectCoinEffects);
}

// Tops the pool up rather than adding to it: with 3 clones and a count of 5 it makes 2, with 5 or
// more none. A failed clone ends the loop, which could otherwise never reach its count.
void EffectManager::FillTo(std::vector<engine::ParticleSystem*>& pool, const engine::GameObject* original,
                           std::size_t count) {
    pool.reserve(count);
    while (pool.size() < count) {
        engine::ParticleSystem* effect = CloneInactive(original, engine::Vec3{0.0f});
        if (!effect) return;
        pool.push_back(effect);
    }
}

void EffectManager::PlayFromPool(std::vector<engine::ParticleSystem*>& pool,
                                 const engine::GameObject* original, engine::Vec3 pos) {
    auto free = std::find_if(pool.begin(), pool.end(), [](const engine::ParticleSystem* effect) {
        return !effect->gameObject().activeInHierarchy();
    });
    engine::ParticleSystem* effect = free != pool.end() ? *free : nullptr;
    if (!effect) {
        effect = CloneInactive(original, pos);
        if (!effect) return;  // the scene data gave no usable template
        pool.push_back(effect);
    }
    effect->transform().setPosition(pos);
    // Being active marks the effect as taken, so a second request in the same frame finds another
    // one.
    effect->gameObject().setActive(true);
    startTask(CRPlayParticle(effect));
}

engine::Task EffectManager::CRPlayParticle(engine::ParticleSystem* effect) {
    effect->play();
    co_await engine::waitSeconds(kEffectSeconds);
    effect->gameObject().setActive(false);
}
