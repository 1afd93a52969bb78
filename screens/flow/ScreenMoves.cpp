/*
 * Forwards tweens, the click sound and scene changes to the view manager, looked up anew on each
 * call. SetX and SetY write to the element directly, so they work without one.
 */
#include "screens/flow/ScreenMoves.h"

#include "platform/ui/RectTransform.h"
#include "screens/flow/ViewManager.h"

namespace screen {

void PlayClick() {
    if (ViewManager* views = ViewManager::Instance()) views->PlayClickButtonSound();
}

void MoveToX(engine::RectTransform* rect, float x, float seconds) {
    // The current y serves as both start and end, so only x changes: from (-150, 40) a move to x =
    // 0 ends at (0, 40).
    const engine::Vec2 from = rect->anchoredPosition();
    if (ViewManager* views = ViewManager::Instance()) views->MoveRect(rect, from, {x, from.y}, seconds);
}

void MoveToY(engine::RectTransform* rect, float y, float seconds) {
    const engine::Vec2 from = rect->anchoredPosition();
    if (ViewManager* views = ViewManager::Instance()) views->MoveRect(rect, from, {from.x, y}, seconds);
}

// Unlike the moves, this takes its start from the caller, and the element jumps to `from` first.
void Scale(engine::RectTransform* rect, engine::Vec2 from, engine::Vec2 to, float seconds) {
    if (ViewManager* views = ViewManager::Instance()) views->ScaleRect(rect, from, to, seconds);
}

void SetX(engine::RectTransform* rect, float x) {
    rect->setAnchoredPosition({x, rect->anchoredPosition().y});
}

void SetY(engine::RectTransform* rect, float y) {
    rect->setAnchoredPosition({rect->anchoredPosition().x, y});
}

void LoadScene(std::string sceneName, float delay) {
    if (ViewManager* views = ViewManager::Instance()) views->LoadScene(std::move(sceneName), delay);
}

}  // namespace screen
