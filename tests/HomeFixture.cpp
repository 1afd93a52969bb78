/*
 * Builds the whole game headless for one test, drives it by frames of fixed length and reads its
 * screens back. The constructor resets the statics, assembles the backends, loads the shipped data
 * and registers the scenes; open() then brings up one scene, which the accessors for screens and
 * objects rely on. press() only queues a tap, so a test must run a frame before it looks for the
 * effect. Objects are looked up by path afresh in each call, so nothing found in one scene is held
 * here into the next.
 */
#include "tests/HomeFixture.h"

#include "app/ObjectPaths.h"
#include "app/Presses.h"
#include "app/SimulatedAdverts.h"
#include "gameplay/IngameManager.h"
#include "platform/base/Settings.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/SceneCatalog.h"
#include "screens/environments/EnvironmentItemController.h"
#include "screens/environments/EnvironmentViewController.h"
#include "screens/flow/SceneLoader.h"
#include "screens/home/HomeManager.h"
#include "screens/home/HomeViewController.h"
#include "screens/rewards/DailyRewardViewController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fixtures {

namespace {

// Built on first use and shared by the Games of a test program, so it outlives each engine whose
// scenes were registered with it.
const scenes::AdNetworks& adNetworks() {
    static const scenes::AdNetworks networks = simulatedAdNetworks();
    return networks;
}

// Throws the lookup's own message when nothing matches, so a mistyped path ends the test with a
// reason instead of a null dereference. The cast is there because the lookup is given the engine's
// world from const accessors too.
engine::GameObject& find(const engine::Engine& engine, const std::string& path) {
    const PathLookup lookup = findByPathOrTail(const_cast<engine::Engine&>(engine).world(), path);
    if (!lookup.object) throw std::runtime_error(lookup.error);
    return *lookup.object;
}

}  // namespace

Game::Game(const std::function<void(engine::Engine&)>& prepare) {
    // What a run keeps in statics starts afresh, as in a new program.
    IngameManager::SetEnvironmentType(Tarnwick::EnvironmentType::FOREST);
    SceneLoader::SetTargetScene("");
    SceneLoader::SetBackgroundSprite(nullptr);
    engine::EngineBackends backends;
    backends.seed = 5;
    std::ifstream settings(std::filesystem::path(SPINSHOT_ASSETS_DIR) / "settings.json");
    // A file that cannot be opened raises nothing here; it just leaves the text empty for the
    // parser below.
    const std::string settingsText((std::istreambuf_iterator<char>(settings)),
                                   std::istreambuf_iterator<char>());
    std::string problem;
    std::optional<engine::Settings> shipped = engine::Settings::fromJson(settingsText, problem);
    if (!shipped) throw std::runtime_error("settings.json: " + problem);
    backends.settings = std::make_unique<engine::Settings>(std::move(*shipped));
    auto clock = std::make_unique<engine::FixedWallClock>(kStartTime);
    // The raw pointer is taken before ownership moves to the backends. It lets clock() move the
    // time later, and is good only while the engine lives.
    clock_ = clock.get();
    backends.wallClock = std::move(clock);
    engine_ = std::make_unique<engine::StandardEngine>(std::move(backends));
    std::string error;
    std::optional<scenes::GameData> data = scenes::loadGameData(engine_->resources(), sounds_, error);
    if (!data) throw std::runtime_error(error);
    data_ = std::move(*data);
    // The scenes are handed the members, not the local `data`, because they go on referring to
    // them after this constructor returns.
    scenes::registerGameScenes(*engine_, data_, sounds_, adNetworks());
    if (prepare) prepare(*engine_);
}

// The engine goes first: its objects still refer to the scene data and the sounds.
Game::~Game() {
    // Left to themselves, members are destroyed in reverse order of declaration: data_ and sounds_
    // first, engine_ after them. The explicit reset turns that round.
    engine_.reset();
}

// When this returns, one frame of 1/60 s has already been played in the scene; tests that count
// frames from its showing must include it.
void Game::open(const std::string& scene) {
    engine_->scenes().loadScene(scene);
    engine_->runFrame(0.0f);    // the load happens after this frame
    engine_->runFrame(kFrame);  // the scene's controllers start before this frame's updates
}

void Game::run(double seconds) {
    engine_->runFor(seconds, kFrame);
}

void Game::frames(int count) {
    for (int i = 0; i < count; ++i) engine_->runFrame(kFrame);
}

std::string Game::whyNotPressable(const std::string& path) {
    const PathLookup lookup = findByPathOrTail(engine_->world(), path);
    if (!lookup.object) return lookup.error;
    return buttonPressPoint(*engine_, *lookup.object, path).error;
}

// The tap takes effect in the next frame run. A failed ASSERT leaves this function only, so the
// calling test carries on with no tap queued.
void Game::press(const std::string& path) {
    const PathLookup lookup = findByPathOrTail(engine_->world(), path);
    ASSERT_TRUE(lookup.object) << lookup.error;
    const PressPoint press = buttonPressPoint(*engine_, *lookup.object, path);
    ASSERT_EQ(press.error, "");
    engine_->input().queueTap(press.point);
}

HomeViewController& Game::home() const {
    return *HomeViewController::Current();
}

HomeManager& Game::homeManager() const {
    return *find(*engine_, "HomeManager").getComponent<HomeManager>();
}

EnvironmentViewController& Game::environments() const {
    return *dynamic_cast<EnvironmentViewController*>(home().environmentViewControl);
}

EnvironmentItemController& Game::environment(const std::string& name) const {
    return *find(*engine_, "EnvironmentItem-" + name).getComponent<EnvironmentItemController>();
}

DailyRewardViewController& Game::calendar() const {
    return *dynamic_cast<DailyRewardViewController*>(home().dailyRewardViewControl);
}

// Moves the content by the item's distance from the screen's middle, converted from pixels to the
// content's own units. An item centred at 900 on a screen 1080 wide is 360 too far right; at 2
// pixels per unit the content moves 180 units left.
void Game::centreEnvironment(const std::string& name) {
    engine::RectTransform& content = rect("scrollViewTrans/Viewport/Content");
    const engine::RectTransform& item = rect("EnvironmentItem-" + name);
    const float offset = item.screenRect().center().x - static_cast<float>(engine_->display().width) * 0.5f;
    const float unitsPerPixel = 1.0f / content.parentSpace().scale.x;
    content.setAnchoredPosition(content.anchoredPosition() - engine::Vec2{offset * unitsPerPixel, 0.0f});
}

int Game::totalCoins() const {
    return Tarnwick::ServicesManager::Instance()->CoinManager()->TotalCoins();
}

void Game::setTotalCoins(int coins) {
    Tarnwick::ServicesManager::Instance()->CoinManager()->SetTotalCoins(coins);
}

std::string Game::text(const std::string& path) const {
    return find(*engine_, path).getComponent<engine::Text>()->text();
}

engine::RectTransform& Game::rect(const std::string& path) const {
    return *find(*engine_, path).getComponent<engine::RectTransform>();
}

// Counts the parents too: an active object under an inactive one reads as false.
bool Game::active(const std::string& path) const {
    return find(*engine_, path).activeInHierarchy();
}

}  // namespace fixtures
