/*
 * Puts the game's services on one object and reads back what the headless backends recorded.
 * buildRegistry creates the components, links them by pointer and returns those pointers, which
 * keep nothing alive themselves. Its sound clips come from namedClip, and their names are what
 * oneShots later looks for in the headless audio's event list. sharedStoreBackends works the other
 * way round: its result is handed to an engine at construction, so that preferences outlive that
 * engine.
 */
#include "tests/RegistryFixture.h"

#include "collection/CharacterContainer.h"
#include "online/ShareManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <vector>

namespace fixtures {

namespace {

void nameClips(Tarnwick::SoundManager& sound) {
    sound.button = namedClip("button");
    sound.shoot = namedClip("shoot");
    sound.targetExplode = namedClip("targetExplode");
    sound.coin = namedClip("coin");
    sound.completedLevel = namedClip("completedLevel");
    sound.levelFailed = namedClip("levelFailed");
    sound.tick = namedClip("tick");
    sound.unlock = namedClip("unlock");
    sound.rewarded = namedClip("rewarded");
}

}  // namespace

// The build scope stays open until the function returns, so the coin count and the links between
// services are set before the build closes. A service added here needs its pointer set before the
// return as well.
Registry buildRegistry(engine::Engine& engine, int initialCoins) {
    engine::World& world = engine.world();
    engine::World::BuildScope build(world);
    Registry registry;
    registry.object = world.createObject("ServicesManager");
    registry.services = registry.object->addComponent<Tarnwick::ServicesManager>();
    registry.coins = registry.object->addComponent<Tarnwick::CoinManager>();
    registry.coins->initialCoins = initialCoins;
    registry.sound = registry.object->addComponent<Tarnwick::SoundManager>();
    registry.share = registry.object->addComponent<Tarnwick::ShareManager>();
    registry.characters = registry.object->addComponent<CharacterContainer>();
    registry.reward = registry.object->addComponent<Tarnwick::RewardCoinManager>();

    // Both sources sit on child objects of the registry, one for effects and one for music.
    registry.soundSource =
        world.createObject("Sound", &registry.object->transform())->addComponent<engine::AudioSource>();
    registry.musicSource =
        world.createObject("Music", &registry.object->transform())->addComponent<engine::AudioSource>();
    registry.sound->soundSource = registry.soundSource;
    registry.sound->musicSource = registry.musicSource;
    nameClips(*registry.sound);

    registry.services->coinManager = registry.coins;
    registry.services->soundManager = registry.sound;
    registry.services->shareManager = registry.share;
    registry.services->characterContainer = registry.characters;
    registry.services->rewardCoinManager = registry.reward;
    return registry;
}

Tarnwick::SoundClip namedClip(const std::string& name, double seconds) {
    constexpr int kRate = 100;
    const auto frames = static_cast<std::size_t>(seconds * kRate);
    return Tarnwick::SoundClip(
        std::make_shared<engine::AudioClip>(name, kRate, 1, std::vector<float>(frames, 0.0f)));
}

// The cast is to a reference, so an engine with another audio backend throws std::bad_cast here.
engine::HeadlessAudio& audio(engine::Engine& engine) {
    return dynamic_cast<engine::HeadlessAudio&>(engine.audio());
}

engine::HeadlessPlatform& platform(engine::Engine& engine) {
    return dynamic_cast<engine::HeadlessPlatform&>(engine.platform());
}

// Counts over the whole event list, so a test about one action should compare the count before and
// after it.
std::size_t oneShots(engine::Engine& engine, const std::string& clip) {
    const auto& events = audio(engine).events();
    return static_cast<std::size_t>(std::count_if(
        events.begin(), events.end(),
        [&](const engine::AudioEvent& event) { return event.call == "playOneShot" && event.clip == clip; }));
}

void runFor(engine::Engine& engine, double seconds) {
    engine.runFor(seconds, kFrame);
}

// Each call makes a new SharedStore, so its write counts start at zero while the values in `table`
// carry over. The other backends keep their defaults.
engine::EngineBackends sharedStoreBackends(const std::shared_ptr<engine::MemoryPreferenceStore>& table) {
    engine::EngineBackends backends;
    backends.preferences = std::make_unique<SharedStore>(table);
    return backends;
}

}  // namespace fixtures
