#pragma once
// One environment of the environment list: its picture and choose control, and while it is locked a
// lock panel with the price and an unlock button. The lock panel covers the unlock button (it is
// moved above its siblings) while the coin total is below the price, and moves down to the second
// place, under the unlock button but still over the choose control, once the total covers the price.
// The item's layout relies on that order: the choose control first, then the lock panel, then the
// unlock button.
#include "data/EnvironmentType.h"
#include "platform/core/Component.h"

#include <memory>

namespace engine {
class GameObject;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine

class EnvironmentItemController : public engine::Component {
  public:
    static constexpr int kUnlockedPlace = 1;  // the lock panel's place among its siblings when affordable

    // Scene data.
    Tarnwick::EnvironmentType environmentType = Tarnwick::EnvironmentType::FOREST;  // its name is the key
    int unlockPrice = 500;  // coins; 0 is unlocked from the start
    engine::RectTransform* lockPanelTrans = nullptr;
    engine::RectTransform* unlockBtnTrans = nullptr;
    engine::GameObject* lockPanel = nullptr;
    engine::Text* unlockPriceTxt = nullptr;
    std::shared_ptr<engine::Sprite> backgroundSprite;  // shown by the loading scene once chosen

    // Whether the store holds 1 under the environment's name.
    bool IsUnlocked() const;

    void OnSetup();
    void UnlockBtn();
    void SelectBtn();

  private:
    engine::Task CRCheckAndEnableUnLockBtn();
    void HideLock();
};
