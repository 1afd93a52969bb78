#pragma once
// The gun screen, the view of the "Character" scene: the coin total in the top bar with the back
// button, a sideways list with one item per gun, the previewed gun's name, and one of two buttons
// under the list: unlock (with the price) for a locked gun the coins cover, select for an owned gun.
// A locked gun the coins do not cover shows neither. The view lives with the view manager for the
// run; its items are made on the first visit and kept.
//
// Prices are compared with the total as it will stand once every count in progress has arrived
// (RewardCoinManager::FinalTotalCoins), not with the total shown while a purchase still counts
// down: two quick purchases can never spend the same coins twice, and no purchase takes the total
// below 0.
#include "screens/flow/ViewController.h"

#include <string>
#include <vector>

class CharacterController;
class CharacterItemController;

namespace engine {
class GameObject;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

class CharacterViewController : public ViewController {
  public:
    static constexpr float kTopBarHiddenY = 150.0f;

    // Scene data.
    engine::RectTransform* topBarTrans = nullptr;
    engine::Text* totalCoinsTxt = nullptr;
    engine::ScrollRect* characterItemScroll = nullptr;
    engine::GameObject* unlockBtn = nullptr;
    engine::Text* unlockPriceTxt = nullptr;
    engine::GameObject* selectBtn = nullptr;
    // Where the unlock button would be, for a gun the coins do not cover: its price as a plain label.
    engine::GameObject* priceLabel = nullptr;
    engine::Text* priceLabelTxt = nullptr;
    engine::Text* characterNameTxt = nullptr;  // the previewed gun's name
    engine::GameObject* characterItemTemplate = nullptr;

    // One item per gun name, in creation order; each item knows its name.
    std::vector<CharacterItemController*> dicCharacterItemControl;
    // The preview of the gun now previewed; none between two visits of the scene.
    CharacterController* currentCharControl = nullptr;

    void OnShow() override;
    void CreateCharacterItem(const std::string& charName);
    void HandleOnSelectCharacterItem(CharacterController* charControl);
    // The scene's previews are gone (the scene ends): nothing may reach them any more.
    void ForgetPreviews() { currentCharControl = nullptr; }
    CharacterItemController* ItemOf(const std::string& charName) const;

    // Button handlers.
    void UnlockBtn();
    void SelectBtn();
    void BackBtn();
    bool OnBack() override {
        BackBtn();
        return true;
    }

  protected:
    void update() override;
    void onDisable() override;

  private:
    void ShowButtonsFor(const CharacterController& charControl);
};
