/*
 * Keeps one gun's ownership in the preference store, under the gun's own name as the key, and its
 * look in element 0 of the mesh lists. OnSetup gives a new gun its first stored state and tints it
 * to match; Unlock later overwrites that state and the tint. The ownership questions read the
 * store each time, so no flag here can fall out of step with the save.
 */
#include "collection/CharacterController.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/PreferenceStore.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

namespace {

constexpr float kUnlockPaymentDelay = 0.2f;  // seconds before the price starts counting off the total

template <class T>
T* elementOrNull(const std::vector<T*>& list, int index) {
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

}  // namespace

std::shared_ptr<engine::Material> CharacterController::Material() const {
    const engine::MeshRenderer* renderer = GetMeshRender(0);
    return renderer ? renderer->sharedMaterial() : nullptr;
}

bool CharacterController::IsUnlocked() const {
    return IsUnlocked(engine().preferences(), characterName);
}

bool CharacterController::IsUnlocked(const engine::PreferenceStore& store, const std::string& characterName) {
    // Only the number 1 means unlocked; any other stored number leaves the gun locked.
    return store.getInt(characterName, 0) == 1;
}

engine::MeshFilter* CharacterController::GetMeshFilter(int index) const {
    return elementOrNull(meshFilters, index);
}

engine::MeshRenderer* CharacterController::GetMeshRender(int index) const {
    return elementOrNull(meshRenders, index);
}

void CharacterController::PutLookOn(engine::MeshFilter* filter, engine::MeshRenderer* renderer) const {
    if (filter && GetMeshFilter(0)) filter->setSharedMesh(GetMeshFilter(0)->sharedMesh());
    if (renderer && GetMeshRender(0)) renderer->setSharedMaterial(GetMeshRender(0)->sharedMaterial());
}

void CharacterController::OnSetup() {
    engine::PreferenceStore& store = engine().preferences();
    // Written only while the key is absent, so a later set-up never locks a gun that was bought.
    // Price 0 stores 1, any other price 0.
    if (!store.hasKey(characterName)) store.setInt(characterName, characterPrice == 0 ? 1 : 0);
    Tint(IsUnlocked() ? unlockColor : lockColor);
}

// Checks neither the coin total nor whether the gun is unlocked already, so a second call asks for
// the price again. A missing service skips just its own step.
void CharacterController::Unlock() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    if (services && services->SoundManager())
        services->SoundManager()->PlayOneSound(services->SoundManager()->unlock);
    if (services && services->RewardCoinManager()) {
        services->RewardCoinManager()->RemoveTotalCoins(kUnlockPaymentDelay, characterPrice);
    }
    engine::PreferenceStore& store = engine().preferences();
    store.setInt(characterName, 1);
    // Flushed at once rather than left to a later write, as this records a purchase.
    store.flush();
    Tint(unlockColor);
}

// The renderer's own material instance, so that the template's shared material keeps its colour.
void CharacterController::Tint(engine::Color color) {
    engine::MeshRenderer* renderer = GetMeshRender(0);
    if (!renderer) {
        engine::log::warning("Character: gun '" + characterName + "' has no mesh renderer to tint");
        return;
    }
    renderer->material()->setColor(color);
}
