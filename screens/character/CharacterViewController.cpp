/*
 * Runs the gun screen: builds the item list, follows the previewed gun and handles unlocking and
 * choosing. CharacterManager first calls CreateCharacterItem for its guns, then
 * HandleOnSelectCharacterItem, which sets the rings, currentCharControl and the buttons; the
 * unlock and select handlers act on that gun. Items stay in dicCharacterItemControl across visits,
 * while currentCharControl points into the scene and has to be dropped with it. Price checks use
 * the final coin total, whereas the top bar shows the running one.
 */
#include "screens/character/CharacterViewController.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/character/CharacterItemController.h"
#include "screens/flow/ViewManager.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"

namespace {

constexpr float kTopBarSeconds = 0.5f;
constexpr float kTopBarShownY = 0.0f;
constexpr float kSceneChangeDelay = 0.25f;

const Tarnwick::ServicesManager* services() {
    return Tarnwick::ServicesManager::Instance();
}

// What the coins will be once every count in progress has arrived.
int finalTotalCoins() {
    // Without a RewardCoinManager the plain total stands in; with no services or no coin manager
    // the total counts as 0.
    if (!services()) return 0;
    if (const Tarnwick::RewardCoinManager* reward = services()->RewardCoinManager())
        return reward->FinalTotalCoins();
    return services()->CoinManager() ? services()->CoinManager()->TotalCoins() : 0;
}

// An exact match is enough: a final total of 500 buys a gun priced 500, 499 does not. If 900 is
// still shown while a count runs down to 400, the same gun is refused.
bool canBuy(const CharacterController& gun) {
    return !gun.IsUnlocked() && finalTotalCoins() >= gun.CharacterPrice();
}

void playClick() {
    if (ViewManager* views = ViewManager::Instance()) views->PlayClickButtonSound();
}

void backHome() {
    if (ViewManager* views = ViewManager::Instance()) views->LoadScene("Home", kSceneChangeDelay);
}

}  // namespace

// Slides the bar from wherever it stands, after onDisable the hidden height of 150, to 0 in half a
// second; x is kept.
void CharacterViewController::OnShow() {
    const engine::Vec2 from = topBarTrans->anchoredPosition();
    if (ViewManager* views = ViewManager::Instance())
        views->MoveRect(topBarTrans, from, {from.x, kTopBarShownY}, kTopBarSeconds);
}

void CharacterViewController::update() {
    const Tarnwick::CoinManager* coins = services() ? services()->CoinManager() : nullptr;
    if (coins) totalCoinsTxt->setText(std::to_string(coins->TotalCoins()));
}

// Puts the bar back at its hidden height, so the next OnShow slides it in again instead of moving
// it from 0 to 0.
void CharacterViewController::onDisable() {
    topBarTrans->setAnchoredPosition({topBarTrans->anchoredPosition().x, kTopBarHiddenY});
}

CharacterItemController* CharacterViewController::ItemOf(const std::string& charName) const {
    for (CharacterItemController* item : dicCharacterItemControl) {
        if (item->charName == charName) return item;
    }
    return nullptr;
}

void CharacterViewController::CreateCharacterItem(const std::string& charName) {
    // Previews are cloned anew on each visit but items are kept, so a name that already has an
    // item gets no second one.
    if (ItemOf(charName) || !characterItemTemplate || !characterItemScroll->content) return;
    engine::Transform& content = characterItemScroll->content->transform();
    engine::GameObject* clone = engine().world().instantiate(*characterItemTemplate, content.position(),
                                                             content.rotation(), &content);
    auto* item = clone ? clone->getComponent<CharacterItemController>() : nullptr;
    if (!item) return;
    clone->setName(charName);  // the driver finds an item by its gun's name
    clone->transform().setLocalScale(engine::Vec3{1.0f});
    clone->setActive(true);
    item->OnSetup(charName);
    dicCharacterItemControl.push_back(item);
}

// Only an item with the preview's name sets currentCharControl and the buttons; without a match
// the rings are all deselected and the earlier gun stays current.
void CharacterViewController::HandleOnSelectCharacterItem(CharacterController* charControl) {
    if (!charControl) return;
    for (CharacterItemController* item : dicCharacterItemControl) {
        if (item->charName != charControl->CharacterName()) {
            item->OnDeselect();
            continue;
        }
        item->OnSelect();
        currentCharControl = charControl;
        ShowButtonsFor(*charControl);
    }
}

// An owned gun shows select; a locked one shows unlock or the price label, depending on the coins.
// With a final total of 300, a locked gun at 250 shows the unlock button with 250, one at 400 the
// label with 400.
void CharacterViewController::ShowButtonsFor(const CharacterController& charControl) {
    characterNameTxt->setText(charControl.CharacterName());
    const bool locked = !charControl.IsUnlocked();
    const bool affordable = canBuy(charControl);
    selectBtn->setActive(!locked);
    unlockBtn->setActive(locked && affordable);
    if (priceLabel) priceLabel->setActive(locked && !affordable);
    const std::string price = std::to_string(charControl.CharacterPrice());
    if (locked && affordable) unlockPriceTxt->setText(price);
    if (locked && !affordable && priceLabelTxt) priceLabelTxt->setText(price);
}

// --- buttons --------------------------------------------------------------------------------------------

void CharacterViewController::UnlockBtn() {
    playClick();
    if (!currentCharControl) return;
    // Only a purchase the final total covers goes through: a press that raced another purchase (two
    // in one frame, a script) only refreshes the buttons.
    if (!canBuy(*currentCharControl)) {
        ShowButtonsFor(*currentCharControl);
        return;
    }
    currentCharControl->Unlock();
    unlockBtn->setActive(false);
    if (priceLabel) priceLabel->setActive(false);
    selectBtn->setActive(true);
    // The veil looks up ownership in the preferences, so this has to follow Unlock.
    if (CharacterItemController* item = ItemOf(currentCharControl->CharacterName())) item->HandleLockPanel();
}

void CharacterViewController::SelectBtn() {
    playClick();
    CharacterContainer* container = services() ? services()->CharacterContainer() : nullptr;
    // The button shows only for an owned gun; a locked one is never stored as the selection.
    if (container && currentCharControl && currentCharControl->IsUnlocked())
        container->SetSelectedCharacterIndex(currentCharControl->SequenceNumber());
    backHome();
}

void CharacterViewController::BackBtn() {
    playClick();
    backHome();
}
