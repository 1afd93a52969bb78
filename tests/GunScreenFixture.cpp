/*
 * Drives the gun screen as a player would, turning presses and drags into queued pointer input and
 * running frames so that the engine acts on it. The constructor registers the scenes and stores
 * the coins, and open then loads the screen whose singletons the accessors reach. A press scrolls
 * a list item into view before it taps. A drag is a hold followed by a release, which share the
 * last finger position, so a release belongs after a hold. Look-ups by name or path throw when
 * nothing matches, so a mistyped name fails with a message.
 */
#include "tests/GunScreenFixture.h"

#include "collection/CharacterController.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiEventSystem.h"
#include "scenes/SceneCatalog.h"
#include "screens/character/CharacterItemController.h"
#include "screens/character/CharacterManager.h"
#include "screens/character/CharacterViewController.h"
#include "screens/character/ScrollviewSnap.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "tests/RegistryFixture.h"
#include "tests/ViewsFixture.h"

#include <cmath>
#include <stdexcept>

namespace fixtures {

namespace {
// The wanted distance is split evenly over this many frames, so a drag of 240 units moves 40 in
// each.
constexpr int kDragFrames = 6;
// Past the event system's threshold: the list starts to follow here.
constexpr float kCatchPixels = engine::UiEventSystem::kDragThresholdPixels + 2.0f;
}  // namespace

// The name is also the preference key that records whether the gun is owned, so names within one
// list must differ.
scenes::GunData gunData(const std::string& name, int price) {
    scenes::GunData gun;
    gun.characterName = name;
    gun.characterPrice = price;
    gun.style = "pistol";
    gun.bodyColor = {0.95f, 0.55f, 0.15f, 1.0f};
    gun.accentColor = {0.25f, 0.25f, 0.3f, 1.0f};
    gun.muzzle = {0.0f, 0.0f, 0.75f};
    return gun;
}

GunScreen::GunScreen(std::vector<scenes::GunData> guns, int coins) {
    data.guns = std::move(guns);
    scenes::registerGameScenes(engine, data, sounds, ads);
    // With 0 the key stays absent, as on a first launch, instead of holding a stored zero.
    if (coins != 0) engine.preferences().setInt(Tarnwick::CoinManager::PPK_TOTALCOINS, coins);
}

void GunScreen::open() {
    fixtures::openScene(engine, "Character");
}

void GunScreen::registerHomeStub() {
    // Registered after the constructor's scenes, so it takes the place of their "Home".
    engine.scenes().registerScene("Home", [](engine::Engine& e) { e.world().createObject("HomeStub"); });
}

void GunScreen::frames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
}

void GunScreen::runFor(double seconds) {
    // The namespace is needed: a plain runFor here would find this member and not the free
    // function.
    fixtures::runFor(engine, seconds);
}

void GunScreen::press(engine::GameObject& target) {
    // The list moves first, because the tap point is read from the target's rectangle as it stands
    // afterwards.
    bringIntoView(target);
    engine.input().queueTap(target.getComponent<engine::RectTransform>()->screenRect().center());
    frames(1);
}

// A finger reaches only what shows: a list item beyond the band's edges is first brought to its middle,
// where a drag and its snap would leave it (at once, so that the test's timing stays its own).
void GunScreen::bringIntoView(engine::GameObject& target) {
    engine::ScrollRect* list = view().characterItemScroll;
    const auto* band = list->gameObject().getComponent<engine::RectTransform>();
    const auto* item = target.getComponent<engine::RectTransform>();
    // Only direct children of the list's content are scrolled. Buttons elsewhere are pressed where
    // they are.
    if (&target.transform().parent()->gameObject() != &list->content->gameObject()) return;
    const engine::Rect shown = band->screenRect();
    const engine::Vec2 middle = item->screenRect().center();
    // The middle alone decides, since that is where the tap lands; an item cut off at its edge is
    // left in place.
    if (shown.contains(middle)) return;
    const float scale = band->space().scale.x;
    // Screen pixels are turned into canvas units: an item 480 pixels right of the band's middle at
    // scale 2 moves the content 240 units to the left.
    list->content->setAnchoredPosition(list->content->anchoredPosition() -
                                       engine::Vec2{(middle.x - shown.center().x) / scale, 0.0f});
}

void GunScreen::press(const std::string& path) {
    press(object(path));
}

void GunScreen::holdListMovedBy(float units) {
    const auto* band = view().characterItemScroll->gameObject().getComponent<engine::RectTransform>();
    const engine::Vec2 start = band->screenRect().center();
    const float scale = band->space().scale.x;  // pixels per canvas unit
    const float direction = units < 0.0f ? -1.0f : 1.0f;
    engine.input().queuePointerDown(start);
    const engine::Vec2 caught = start + engine::Vec2{direction * kCatchPixels, 0.0f};
    engine.input().queuePointerMove(caught);
    // The drag has to begin in a frame of its own. The content then follows from the caught point,
    // and the pixels spent on getting past the threshold are not added to its move.
    frames(1);
    for (int i = 1; i <= kDragFrames; ++i) {
        // Each position is worked out from the caught point and not from the previous one, so the
        // last step lands on the full distance without summed rounding.
        fingerAt_ = caught + engine::Vec2{units * scale * static_cast<float>(i) / kDragFrames, 0.0f};
        engine.input().queuePointerMove(fingerAt_);
        frames(1);
    }
}

void GunScreen::release() {
    // The finger lifts where the hold left it, so letting go adds no movement.
    engine.input().queuePointerUp(fingerAt_);
    frames(1);
}

void GunScreen::dragListBy(float units) {
    holdListMovedBy(units);
    release();
}

CharacterViewController& GunScreen::view() {
    return *ViewManager::Instance()->CharacterViewController();
}

CharacterManager& GunScreen::manager() {
    return *CharacterManager::Instance();
}

ScrollviewSnap& GunScreen::snap() {
    return *view().characterItemScroll->gameObject().getComponent<ScrollviewSnap>();
}

CharacterItemController& GunScreen::item(const std::string& gunName) {
    CharacterItemController* found = view().ItemOf(gunName);
    if (!found) throw std::runtime_error("no item for " + gunName);
    return *found;
}

// The clones belong to the loaded scene, so a reference from one visit must not be used after
// leaving it.
CharacterController& GunScreen::preview(const std::string& gunName) {
    for (CharacterController* clone : manager().listCharacterControl) {
        if (clone->CharacterName() == gunName) return *clone;
    }
    throw std::runtime_error("no preview of " + gunName);
}

engine::GameObject& GunScreen::object(const std::string& path) {
    engine::GameObject* found = engine.world().find(path);
    if (!found) throw std::runtime_error("no object at " + path);
    return *found;
}

float GunScreen::listX() {
    return view().characterItemScroll->content->anchoredPosition().x;
}

int GunScreen::totalCoins() {
    // This is the counted figure, which trails behind a purchase until its countdown ends.
    return Tarnwick::ServicesManager::Instance()->CoinManager()->TotalCoins();
}

int GunScreen::flushes() {
    // The cast relies on the engine keeping its preferences in the in-memory store, which is the
    // class that counts flushes.
    return static_cast<engine::MemoryPreferenceStore&>(engine.preferences()).flushCount();
}

std::size_t GunScreen::oneShots(const std::string& clip) {
    return fixtures::oneShots(engine, clip);
}

}  // namespace fixtures
