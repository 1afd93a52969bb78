/*
 * Creates one ServicesManager object in the engine's world and gathers the game's services on it,
 * keeping a pointer to each in the manager's fields. Data flows one way: settings, the guns and
 * rewards of GameData, clips from the SoundLibrary and meshes from the cache are written into the
 * components. Small helpers fill the services that need more than one field, and each runs after
 * the component or parent object it writes to exists. Guns are built as templates under their own
 * child object, and the container holds their controllers.
 */
#include "scenes/ServicesBuilder.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "collection/DailyRewardManager.h"
#include "online/LeaderboardManager.h"
#include "online/ShareManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Settings.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/AdvertsBuilder.h"
#include "scenes/GameData.h"
#include "scenes/MeshCache.h"
#include "scenes/MeshFactory.h"
#include "scenes/SoundLibrary.h"
#include "services/CoinManager.h"
#include "services/RewardCoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"
#include "services/VibrationManager.h"

namespace scenes {

namespace {

// Two child objects give effects and music an AudioSource each. The clip names have to match the
// names in the synthesiser's table letter for letter: a name the maker does not know gives a
// silent clip, not an error.
void buildSound(engine::World& world, engine::GameObject& registry, Tarnwick::SoundManager& sound,
                SoundLibrary& sounds) {
    engine::GameObject* effects = world.createObject("SoundSource", &registry.transform());
    engine::GameObject* music = world.createObject("MusicSource", &registry.transform());
    sound.soundSource = effects->addComponent<engine::AudioSource>();
    sound.musicSource = music->addComponent<engine::AudioSource>();
    sound.button = sounds.clip("button");
    sound.shoot = sounds.clip("shoot");
    sound.targetExplode = sounds.clip("targetExplode");
    sound.coin = sounds.clip("coin");
    sound.completedLevel = sounds.clip("completedLevel");
    sound.levelFailed = sounds.clip("levelFailed");
    sound.tick = sounds.clip("tick");
    sound.unlock = sounds.clip("unlock");
    sound.rewarded = sounds.clip("rewarded");
}

// A gun template: its look (mesh and material), kick strength and muzzle point.
engine::GameObject* buildGun(engine::World& world, MeshCache& meshes, engine::Transform* parent,
                             const GunData& gun) {
    // The gun's name is part of the cache key, so two guns with the same characterName would ask
    // for the same mesh entry.
    auto mesh = meshes.get("gun/" + gun.characterName,
                           [&] { return meshes::gun(gun.style, gun.bodyColor, gun.accentColor); });
    // The lambda captures the gun and the mesh pointer by value, so it does not depend on the
    // caller's references staying alive, whenever it is run.
    return world.createTemplate(
        gun.characterName,
        [gun, mesh](engine::GameObject& root) {
            auto* character = root.addComponent<CharacterController>();
            character->characterName = gun.characterName;
            character->characterPrice = gun.characterPrice;
            character->shootingForce = gun.shootingForce;
            character->lockColor = gun.lockColor;
            character->unlockColor = gun.unlockColor;
            auto* filter = root.addComponent<engine::MeshFilter>();
            filter->setSharedMesh(mesh);
            auto* renderer = root.addComponent<engine::MeshRenderer>();
            // A new material is made for each gun, so setting its colour here cannot tint another
            // gun.
            auto material = std::make_shared<engine::Material>("Standard");
            material->setName(gun.characterName);
            material->setColor(gun.unlockColor);  // the owned look, as the gun shows in play and at home
            renderer->setSharedMaterial(material);
            // These are the components just added to this same object, so the controller can reach
            // its look without a search.
            character->meshFilters.push_back(filter);
            character->meshRenders.push_back(renderer);
            // The muzzle is a child with a local position, so it follows the gun as it moves and
            // turns.
            engine::GameObject* muzzle = root.world().createObject("ShootingPoint", &root.transform());
            muzzle->transform().setLocalPosition(gun.muzzle);
            character->shootingPointTrans = &muzzle->transform();
        },
        parent);
}

// Setting keys and field names differ, so this is where they are paired: share.tweetComposer fills
// titterAddress, for instance. The fallback for each key is an empty string.
void buildShare(Tarnwick::ShareManager& share, const engine::Settings& settings) {
    share.appUrl = settings.getString("share.appUrl", "");
    share.titterAddress = settings.getString("share.tweetComposer", "");
    share.fbAppID = settings.getString("share.facebookAppId", "");
    share.pictureUrl = settings.getString("share.pictureUrl", "");
}

}  // namespace

void buildServices(engine::Engine& engine, const GameData& data, SoundLibrary& sounds, const AdNetworks& ads,
                   MeshCache& meshes) {
    engine::World& world = engine.world();
    engine::GameObject* registry = world.createObject("ServicesManager");
    auto* services = registry->addComponent<Tarnwick::ServicesManager>();
    services->coinManager = registry->addComponent<Tarnwick::CoinManager>();
    services->soundManager = registry->addComponent<Tarnwick::SoundManager>();
    // Runs after soundManager is assigned, because the pointer is dereferenced here.
    buildSound(world, *registry, *services->soundManager, sounds);
    services->vibrationManager = registry->addComponent<Tarnwick::VibrationManager>();
    services->shareManager = registry->addComponent<Tarnwick::ShareManager>();
    buildShare(*services->shareManager, engine.settings());
    services->adManager = buildAdverts(engine, *registry, ads);
    services->characterContainer = registry->addComponent<CharacterContainer>();
    engine::GameObject* guns = world.createObject("Guns", &registry->transform());
    // Controllers are appended in the order of data.guns, so the third gun in the data becomes the
    // third one added to the container.
    for (const GunData& gun : data.guns) {
        engine::GameObject* templ = buildGun(world, meshes, &guns->transform(), gun);
        // The controller is added inside buildGun's lambda, so this lookup relies on
        // createTemplate having run it before returning.
        services->characterContainer->characterControls.push_back(templ->getComponent<CharacterController>());
    }
    services->dailyRewardManager = registry->addComponent<Tarnwick::DailyRewardManager>();
    services->dailyRewardManager->dailyRewardItems = data.rewards;
    services->rewardCoinManager = registry->addComponent<Tarnwick::RewardCoinManager>();
    services->leaderboardManager = registry->addComponent<LeaderboardManager>();
    services->leaderboardManager->ConfigureFrom(engine.settings());
}

}  // namespace scenes
