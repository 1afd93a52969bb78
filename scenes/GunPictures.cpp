/*
 * Finds a gun by name in the registry's list, draws its first mesh to a texture and keeps the
 * resulting sprite under that name. Later requests return the same sprite without looking at the
 * registry again.
 */
#include "scenes/GunPictures.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshPicture.h"
#include "platform/render/Sprite.h"
#include "scenes/GunShowcase.h"
#include "services/ServicesManager.h"

namespace scenes {

namespace {

// Returns nullptr when the registry or its gun list does not exist yet; empty slots in the list
// are skipped.
const CharacterController* gunNamed(const std::string& name) {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    const CharacterContainer* guns = services ? services->CharacterContainer() : nullptr;
    if (!guns) return nullptr;
    for (const CharacterController* gun : guns->CharacterControls()) {
        if (gun && gun->CharacterName() == name) return gun;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::Sprite> GunPictures::picture(const std::string& name) {
    if (const auto found = made_.find(name); found != made_.end()) return found->second;
    const CharacterController* gun = gunNamed(name);
    const engine::MeshFilter* filter = gun ? gun->GetMeshFilter(0) : nullptr;
    // A failure is not stored, so a later request tries again once the gun or its mesh is there.
    // Past this point `gun` cannot be null, because the filter came from it.
    if (!filter || !filter->sharedMesh()) return nullptr;
    engine::MeshPictureView view;
    view.rotation = showcase::gunAsSeen();
    view.tint = gun->unlockColor;
    view.size = kPictureSize;
    auto texture = engine::renderMeshPicture(*filter->sharedMesh(), view, "Picture-" + name);
    auto sprite = std::make_shared<engine::Sprite>(name, std::move(texture));
    made_.emplace(name, sprite);
    return sprite;
}

}  // namespace scenes
