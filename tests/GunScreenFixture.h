#pragma once
// The gun screen as the game authors it: the game's scenes registered by scenes/ with guns chosen by
// the test, so that the registry, the view manager and the "Character" scene are the game's own.
// registerHomeStub puts a bare "Home" in place of the home screen's scene, for tests that follow the
// way home. Frames are 1/60 s; presses and drags go through the engine's input as a finger's would.
#include "platform/factory/StandardEngine.h"
#include "scenes/AdvertsBuilder.h"
#include "scenes/GameData.h"
#include "scenes/SoundLibrary.h"

#include <string>
#include <vector>

class CharacterController;
class CharacterItemController;
class CharacterManager;
class CharacterViewController;
class ScrollviewSnap;

namespace engine {
class GameObject;
}

namespace fixtures {

// A gun of the shipped pistol's look with that name and price.
scenes::GunData gunData(const std::string& name, int price);

struct GunScreen {
    explicit GunScreen(std::vector<scenes::GunData> guns, int coins = 0);

    // Loads "Character" and runs until its start has run.
    void open();
    void registerHomeStub();
    void frames(int count);
    void runFor(double seconds);

    // A finger's tap at the middle of the object's rectangle, seen in the next frame.
    void press(engine::GameObject& object);
    void press(const std::string& path);
    void bringIntoView(engine::GameObject& object);
    // A finger on the list that moves its content by `units` (negative: to the left) and lets go.
    // The finger travels a little further first, as the list only follows once the move is clearly a
    // drag; it moves over a few frames.
    void dragListBy(float units);
    // Presses the finger on the list and moves it by `units` without letting go.
    void holdListMovedBy(float units);
    void release();

    CharacterViewController& view();
    CharacterManager& manager();
    ScrollviewSnap& snap();
    CharacterItemController& item(const std::string& gunName);
    CharacterController& preview(const std::string& gunName);
    engine::GameObject& object(const std::string& path);
    float listX();  // the content's anchored x
    int totalCoins();
    int flushes();
    std::size_t oneShots(const std::string& clip);

    engine::StandardEngine engine;
    scenes::GameData data;
    scenes::SoundLibrary sounds;
    scenes::AdNetworks ads;

  private:
    engine::Vec2 fingerAt_{0.0f};
};

}  // namespace fixtures
