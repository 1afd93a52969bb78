/*
 * Builds the gun previews when the scene starts and switches between them as items are tapped.
 * start reports the finished scene load to the view manager, then clones the container's guns, has
 * the gun screen make the matching items and shows the selected gun. A tap arrives as
 * OnSelectedCharacter, and ShowPreview passes the chosen preview to the screen, which holds a
 * pointer to it until onDestroy makes it forget.
 */
#include "screens/character/CharacterManager.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SingleInstance.h"
#include "screens/character/CharacterViewController.h"
#include "screens/flow/ViewManager.h"
#include "services/ServicesManager.h"

CharacterManager* CharacterManager::instance_ = nullptr;

namespace {

CharacterViewController* gunScreen() {
    ViewManager* views = ViewManager::Instance();
    return views ? views->CharacterViewController() : nullptr;
}

const CharacterContainer* guns() {
    const Tarnwick::ServicesManager* services = Tarnwick::ServicesManager::Instance();
    return services ? services->CharacterContainer() : nullptr;
}

}  // namespace

void CharacterManager::awake() {
    engine::claimNewestInstance(instance_, *this);
}

void CharacterManager::onDestroy() {
    // The gun screen outlives the scene: it must not keep a preview that is gone.
    if (CharacterViewController* screen = gunScreen()) screen->ForgetPreviews();
    engine::releaseInstance(instance_, *this);
}

void CharacterManager::start() {
    if (ViewManager* views = ViewManager::Instance())
        views->OnLoadingSceneDone(engine().scenes().activeSceneName());
    ClonePreviews();
}

void CharacterManager::ClonePreviews() {
    const CharacterContainer* container = guns();
    if (!container || container->CharacterControls().empty()) return;
    const int previewed = container->ClampedSelectedCharacterIndex();
    CharacterViewController* screen = gunScreen();
    const std::vector<CharacterController*>& templates = container->CharacterControls();
    for (std::size_t i = 0; i < templates.size(); ++i) {
        engine::GameObject* clone = engine().world().instantiate(
            templates[i]->gameObject(), engine::Vec3{0.0f}, engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
        auto* preview = clone ? clone->getComponent<CharacterController>() : nullptr;
        if (!preview) continue;
        // The number is the gun's place in the container's list, not a count of clones made;
        // CharacterViewController::SelectBtn stores it as the selected index.
        preview->SetSequenceNumber(static_cast<int>(i));
        preview->OnSetup();
        clone->setActive(false);
        clone->transform().setParent(charactersTrans, true);
        clone->transform().setLocalEulerAngles(engine::Vec3{0.0f});
        listCharacterControl.push_back(preview);
        if (screen) screen->CreateCharacterItem(preview->CharacterName());
    }
    // Runs after the loop because ShowPreview marks an item and sets the buttons, which needs the
    // item to exist already.
    if (static_cast<std::size_t>(previewed) < listCharacterControl.size())
        ShowPreview(*listCharacterControl[static_cast<std::size_t>(previewed)]);
}

// The screen is told through ShowPreview alone, so a name that matches no preview hides them all
// and leaves the screen as it was.
void CharacterManager::OnSelectedCharacter(const std::string& charName) {
    for (CharacterController* preview : listCharacterControl) {
        if (preview->CharacterName() == charName) {
            ShowPreview(*preview);
        } else {
            preview->gameObject().setActive(false);
        }
    }
}

void CharacterManager::ShowPreview(CharacterController& preview) {
    preview.gameObject().setActive(true);
    if (CharacterViewController* screen = gunScreen()) screen->HandleOnSelectCharacterItem(&preview);
}
