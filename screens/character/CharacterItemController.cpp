/*
 * Shows one gun of the list and passes taps on. OnSetup stores the name first, since the picture,
 * the veil and later clicks depend on it. A click leaves the ring alone here: it goes to
 * CharacterManager, whose choice comes back through the gun screen as OnSelect or OnDeselect.
 */
#include "screens/character/CharacterItemController.h"

#include "collection/CharacterController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "screens/character/CharacterManager.h"
#include "screens/flow/ViewManager.h"

void CharacterItemController::OnSetup(const std::string& characterName) {
    charName = characterName;
    characterItemRoundImg->setColor(kSelectedRing);
    // Without a picture of that name the override is cleared and the authored picture shows.
    characterImg->setOverrideSprite(loadPicture ? loadPicture(charName) : nullptr);
    HandleLockPanel();
}

// Later siblings are drawn over earlier ones, so last place covers the item. Ownership is read
// only when this runs, so an unlock has to call it again.
void CharacterItemController::HandleLockPanel() {
    engine::Transform& veil = blackPanelTrans->transform();
    if (CharacterController::IsUnlocked(engine().preferences(), charName)) {
        veil.setAsFirstSibling();
    } else {
        veil.setAsLastSibling();
    }
}

void CharacterItemController::OnClick() {
    if (ViewManager* views = ViewManager::Instance()) views->PlayClickButtonSound();
    if (CharacterManager* manager = CharacterManager::Instance()) manager->OnSelectedCharacter(charName);
}

void CharacterItemController::OnSelect() {
    characterItemRoundImg->setColor(kSelectedRing);
}

void CharacterItemController::OnDeselect() {
    characterItemRoundImg->setColor(kDeselectedRing);
}
