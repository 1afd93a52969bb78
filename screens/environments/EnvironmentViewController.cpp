/*
 * Opens the environment list with a growing scale and sets up its items. They come from the scene
 * data or, while that list is empty, from a search of the active descendants; closing hands back
 * to the home screen and deactivates the view.
 */
#include "screens/environments/EnvironmentViewController.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "screens/environments/EnvironmentItemController.h"
#include "screens/flow/ScreenMoves.h"

namespace {

// Visits a node before its children; an inactive node keeps its whole subtree out of the search.
void gatherItems(engine::GameObject& node, std::vector<EnvironmentItemController*>& items) {
    if (!node.activeInHierarchy()) return;
    if (auto* item = node.getComponent<EnvironmentItemController>()) items.push_back(item);
    for (engine::Transform* child : node.transform().children()) gatherItems(child->gameObject(), items);
}

}  // namespace

void EnvironmentViewController::OnShow() {
    screen::Scale(scrollViewTrans, {0.0f, 0.0f}, {1.0f, 1.0f}, kScaleInSeconds);
    if (environmentItemControls.empty()) gatherItems(gameObject(), environmentItemControls);
    // Runs at each opening, since an item's price check starts in OnSetup and ends once the item
    // is inactive.
    for (EnvironmentItemController* item : environmentItemControls) item->OnSetup();
}

void EnvironmentViewController::CloseEnvironmentViewBtn() {
    screen::PlayClick();
    HandBackToHome();
    gameObject().setActive(false);
}

// Lets the next opening grow from nothing again.
void EnvironmentViewController::onDisable() {
    scrollViewTrans->setLocalScale({0.0f, 0.0f, 0.0f});
}
