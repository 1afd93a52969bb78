#pragma once
// Plays the level's two particle effects, the piece explosion and the coin collection, from pools of
// its own (an effect is free while it is not active in the scene) and hides each effect 2 seconds
// after it started.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <vector>

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class EffectManager : public engine::Component {
  public:
    static EffectManager* Instance() { return instance_; }

    static constexpr float kEffectSeconds = 2.0f;  // how long a played effect stays visible

    // Scene data: the templates.
    engine::ParticleSystem* targetExplodeEffectTemplate = nullptr;
    engine::GameObject* collectCoinEffectTemplate = nullptr;  // carries a particle effect

    // Effects cloned so far, in cloning order.
    std::vector<engine::ParticleSystem*> listTargetExplodeEffect;
    std::vector<engine::ParticleSystem*> listCollectCoinEffect;

    void PlayTargetExplodeEffect(engine::Vec3 pos);
    void PlayCollectCoinEffect(engine::Vec3 pos);

    // Clones inactive effects until the lists hold at least these many, so that a level which knows
    // how many can play at once clones nothing while it is played.
    void ReserveEffects(std::size_t targetExplodeEffects, std::size_t collectCoinEffects);

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    const engine::GameObject* TargetExplodeOriginal() const;
    static void FillTo(std::vector<engine::ParticleSystem*>& pool, const engine::GameObject* original,
                       std::size_t count);
    void PlayFromPool(std::vector<engine::ParticleSystem*>& pool, const engine::GameObject* original,
                      engine::Vec3 pos);
    engine::Task CRPlayParticle(engine::ParticleSystem* effect);

    static EffectManager* instance_;
};
