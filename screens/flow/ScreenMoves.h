#pragma once
// The moves the screens make through the view manager, each from where the element is now, and the
// click sound: small helpers so that a screen's sequences read as the list of moves they are. Without
// a view manager nothing moves and nothing plays.
#include "platform/base/Math.h"

#include <string>

namespace engine {
class RectTransform;
}

namespace screen {

void PlayClick();
// Tweens the anchored x (or y) from where it is to `x` (`y`), keeping the other coordinate.
void MoveToX(engine::RectTransform* rect, float x, float seconds);
void MoveToY(engine::RectTransform* rect, float y, float seconds);
void Scale(engine::RectTransform* rect, engine::Vec2 from, engine::Vec2 to, float seconds);
// Puts the element at once, keeping the other coordinate.
void SetX(engine::RectTransform* rect, float x);
void SetY(engine::RectTransform* rect, float y);
void LoadScene(std::string sceneName, float delay);

}  // namespace screen
