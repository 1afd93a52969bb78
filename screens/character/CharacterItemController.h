#pragma once
// One item of the gun list: a ring (white on the previewed gun, green on the others), the gun's
// picture, and a dark veil that is drawn beneath the item's other elements while the gun is owned and
// over them while it is locked. A tap anywhere on the item, the veil included, previews its gun.
#include "platform/base/Math.h"
#include "platform/core/Component.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Image;
class RectTransform;
class Sprite;
}  // namespace engine

class CharacterItemController : public engine::Component {
  public:
    static constexpr engine::Color kSelectedRing{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr engine::Color kDeselectedRing{0.0f, 1.0f, 0.0f, 1.0f};

    // Scene data.
    engine::Image* characterItemRoundImg = nullptr;
    engine::Image* characterImg = nullptr;
    engine::RectTransform* blackPanelTrans = nullptr;
    // The game's packaged picture of that name; none when there is no such picture.
    std::function<std::shared_ptr<engine::Sprite>(const std::string& name)> loadPicture;

    std::string charName;

    void OnSetup(const std::string& characterName);
    void OnClick();
    void HandleLockPanel();
    void OnSelect();
    void OnDeselect();
};
