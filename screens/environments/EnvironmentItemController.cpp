#include "screens/environments/EnvironmentItemController.h"

#include "gameplay/IngameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/flow/SceneLoader.h"
#include "screens/flow/ScreenMoves.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

#include <string>

namespace {

constexpr float kSceneChangeDelay = 0.2f;

const Tarnwick::ServicesManager* services() {
    return Tarnwick::ServicesManager::Instance();
}

void playOnce(const Tarnwick::SoundClip Tarnwick::SoundManager::*clip) {
    Tarnwick::SoundManager* sound = services() ? services()->SoundManager() : nullptr;
    if (sound) sound->PlayOneSound(sound->*clip);
}

std::string keyOf(Tarnwick::EnvironmentType type) {
    return std::string(Tarnwick::EnvironmentTypeName(type));
}

}  // namespace

bool EnvironmentItemController::IsUnlocked() const {
    return engine().preferences().getInt(keyOf(environmentType), 0) == 1;
}

void EnvironmentItemController::OnSetup() {
    engine::PreferenceStore& store = engine().preferences();
    const std::string key = keyOf(environmentType);
    if (!store.hasKey(key)) store.setInt(key, unlockPrice == 0 ? 1 : 0);
    if (IsUnlocked()) {
        HideLock();
        return;
    }
    lockPanelTrans->transform().setAsLastSibling();
    unlockPriceTxt->setText(std::to_string(unlockPrice));
    startTask(CRCheckAndEnableUnLockBtn());
}

// Runs while the item is shown and locked: the unlock button can be reached exactly while the total
// covers the price, so a purchase never drives the total below 0.
engine::Task EnvironmentItemController::CRCheckAndEnableUnLockBtn() {
    for (;;) {
        if (!gameObject().activeInHierarchy() || IsUnlocked()) co_return;
        const Tarnwick::CoinManager* coins = services() ? services()->CoinManager() : nullptr;
        const int total = coins ? coins->TotalCoins() : 0;
        if (total < unlockPrice)
            lockPanelTrans->transform().setAsLastSibling();
        else
            lockPanelTrans->transform().setSiblingIndex(kUnlockedPlace);
        co_await engine::nextFrame();
    }
}

// Paid at once, without a count, and made durable with the unlock: a purchase survives a crash whole.
// The covering lock panel keeps the button out of reach while the total is short; the check here
// also refuses a second purchase pressed within the same frame, before the panels have moved.
void EnvironmentItemController::UnlockBtn() {
    Tarnwick::CoinManager* coins = services() ? services()->CoinManager() : nullptr;
    if (!coins || coins->TotalCoins() < unlockPrice) return;
    coins->RemoveTotalCoins(unlockPrice);
    playOnce(&Tarnwick::SoundManager::unlock);
    engine::PreferenceStore& store = engine().preferences();
    store.setInt(keyOf(environmentType), 1);
    store.flush();
    HideLock();
}

void EnvironmentItemController::HideLock() {
    lockPanel->setActive(false);
    unlockBtnTrans->gameObject().setActive(false);
}

// The picture is handed to the loading scene right after the call: the change waits 0.2 s, so the
// loading screen always shows it.
void EnvironmentItemController::SelectBtn() {
    IngameManager::SetEnvironmentType(environmentType);
    playOnce(&Tarnwick::SoundManager::button);
    screen::LoadScene("Ingame", kSceneChangeDelay);
    SceneLoader::SetBackgroundSprite(backgroundSprite);
}
