#pragma once
// One gun: name, price, kick strength, tints, muzzle point and meshes. Guns are templates; the gun
// in play and the home display read the selected template, the Character scene clones previews.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Material;
class MeshFilter;
class MeshRenderer;
class PreferenceStore;
}  // namespace engine

class CharacterController : public engine::Component {
  public:
    // Scene data.
    int shootingForce = 100;
    std::string characterName;
    int characterPrice = 0;
    engine::Color lockColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color unlockColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Transform* shootingPointTrans = nullptr;
    std::vector<engine::MeshFilter*> meshFilters;
    std::vector<engine::MeshRenderer*> meshRenders;

    // The shared material of meshRenders element 0: the look the gun in play and the home display use.
    std::shared_ptr<engine::Material> Material() const;
    engine::Transform* ShootingPointTrans() const { return shootingPointTrans; }
    int ShootingForce() const { return shootingForce; }
    const std::string& CharacterName() const { return characterName; }
    int CharacterPrice() const { return characterPrice; }
    int SequenceNumber() const { return sequenceNumber_; }
    bool IsUnlocked() const;
    // Unlocked, or free: a gun priced 0 belongs to the player even before its first set-up stores so.
    bool IsOwned() const { return characterPrice == 0 || IsUnlocked(); }
    // Whether the store holds the gun named `characterName` as unlocked (an absent key: locked).
    static bool IsUnlocked(const engine::PreferenceStore& store, const std::string& characterName);
    engine::MeshFilter* GetMeshFilter(int index) const;
    engine::MeshRenderer* GetMeshRender(int index) const;
    // Gives another object this gun's look: the shared mesh of element 0 to `filter` and the shared
    // material of element 0 to `renderer` (the gun in play, the home screen's decoration). A missing
    // slot on either side is left as it is.
    void PutLookOn(engine::MeshFilter* filter, engine::MeshRenderer* renderer) const;

    void SetSequenceNumber(int number) { sequenceNumber_ = number; }
    void OnSetup();
    void Unlock();

  private:
    void Tint(engine::Color color);

    int sequenceNumber_ = 0;
};
