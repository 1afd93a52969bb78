#pragma once
// A horizontal list of cards that snaps to the nearest card when a drag ends (the gun list, the
// environment list): on `holder`, a scroll view whose viewport is one card in the middle, so that the
// content's place 0 shows the first card there; the cards go under the returned scroll view's content,
// which lays them out in one row.
#include "platform/base/Math.h"

namespace engine {
class RectTransform;
class ScrollRect;
class World;
}  // namespace engine

namespace scenes {

engine::ScrollRect* buildCardList(engine::World& world, engine::RectTransform& holder, engine::Vec2 cardSize,
                                  float gap);

}  // namespace scenes
