#pragma once
// The coins collected in the level, counted in a corner of the playing view: each coin that leaves a
// destroyed piece shows as a "+1" rising from where the coin was to the counter, which it reaches as
// the coin is counted (ItemController::kRiseSeconds later). The flights run on the level's time.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <vector>

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

class CollectedCoinsCounter : public engine::Component {
  public:
    // Scene data.
    engine::Text* collectedCoinsTxt = nullptr;       // the count
    engine::RectTransform* coinIconTrans = nullptr;  // where a "+1" ends its flight
    std::vector<engine::RectTransform*> gainLabels;  // the "+1" labels, reused; hidden when free

  protected:
    void onEnable() override;
    void update() override;
    void onDisable() override;

  private:
    void ShowGainFrom(engine::Vec3 coinPosition);
    engine::Task CRFlyingGain(engine::RectTransform* label, engine::Vec2 from, engine::Vec2 to);
};
