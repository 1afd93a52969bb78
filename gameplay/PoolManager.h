#pragma once
// Hands out the level's coins, bullets and rings. An object is free while it is not active in the
// scene, so its user gives it back by setting it inactive; a new one is cloned from its template only
// when none is free. Nothing is destroyed during the scene: the pools grow to the largest number of
// objects in use at once.
#include "data/TargetSize.h"
#include "platform/core/Component.h"

#include <vector>

class BulletController;
class ItemController;
class TargetController;

class PoolManager : public engine::Component {
  public:
    static PoolManager* Instance() { return instance_; }

    // Scene data: the templates (never active).
    ItemController* coinControlTemplate = nullptr;
    BulletController* bulletControlTemplate = nullptr;
    std::vector<TargetController*> listTargetControlTemplate;  // at least one per size in use

    // Every object cloned so far, in cloning order.
    std::vector<ItemController*> listCoinControl;
    std::vector<BulletController*> listBulletControl;
    std::vector<TargetController*> listTargetControl;

    // A free object, inactive; the caller places it and sets it active.
    ItemController* GetCoinControl();
    BulletController* GetBulletControl();
    // nullptr when no template of that size exists (the scene data lacks it).
    TargetController* GetTargetControl(Tarnwick::TargetSize targetSize);

    // Clones inactive coins and bullets until the pools hold at least these many, so that a level
    // which knows how many it can have in use at once clones nothing while it is played.
    void ReserveCoinsAndBullets(std::size_t coins, std::size_t bullets);

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    static PoolManager* instance_;
};
