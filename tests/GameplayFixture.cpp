/*
 * Builds a small playable game scene in code and offers helpers to drive and observe it. The
 * constructor makes the services, views, camera, pools and effects; AddLevel then adds the gun and
 * the level manager, and must be called before a test uses either. Tests go on to queue taps, run
 * fixed frames and look at the shown pieces or at the calls the headless audio recorded. Templates
 * are made from recipe functions, and the pools, the effects and the character container hold on
 * to them or their components.
 */
#include "GameplayFixture.h"

#include "collection/CharacterContainer.h"
#include "collection/CharacterController.h"
#include "gameplay/BulletController.h"
#include "gameplay/CameraController.h"
#include "gameplay/EffectManager.h"
#include "gameplay/IngameManager.h"
#include "gameplay/ItemController.h"
#include "gameplay/PlayerController.h"
#include "gameplay/PoolManager.h"
#include "gameplay/ShootingPointController.h"
#include "gameplay/TargetController.h"
#include "gameplay/TargetPieceController.h"
#include "online/ShareManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/LevelConnections.h"
#include "screens/flow/ViewManager.h"
#include "screens/ingame/IngameViewController.h"
#include "screens/ingame/PlayingViewController.h"
#include "services/CoinManager.h"
#include "services/ServicesManager.h"
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

namespace gameplay_test {

using engine::GameObject;
using engine::Vec3;

namespace {

engine::EngineBackends Seeded(std::uint64_t seed) {
    engine::EngineBackends backends;
    backends.seed = seed;
    return backends;
}

Tarnwick::SoundClip Clip(const std::string& name) {
    return Tarnwick::SoundClip(
        std::make_shared<engine::AudioClip>(name, 8000, 1, std::vector<float>(800, 0.0f)));
}

// A renderer with a box mesh on `object`.
engine::MeshRenderer* AddBox(GameObject& object, Vec3 size) {
    object.addComponent<engine::MeshFilter>()->setSharedMesh(BoxMesh(size));
    return object.addComponent<engine::MeshRenderer>();
}

// The collider and the visible box share one size, so what is hit is what is seen. kPieceLayer is
// also the layer in the bullet template's mask, set in BuildPools; the two must change together.
// The caller places the piece.
TargetPieceController* AddPieceObject(GameObject& parent, const std::string& name, Vec3 size) {
    GameObject* piece = parent.world().createObject(name, &parent.transform());
    piece->setLayer(kPieceLayer);
    piece->addComponent<engine::BoxCollider>()->size = size;
    auto* control = piece->addComponent<TargetPieceController>();
    control->meshRenderer = AddBox(*piece, size);
    return control;
}

void RingRecipe(GameObject& root, const RingShape& shape) {
    auto* ring = root.addComponent<TargetController>();
    ring->targetSize = shape.size;
    for (int i = 0; i < shape.pieces; ++i) {
        TargetPieceController* piece =
            AddPieceObject(root, "Piece" + std::to_string(i), Vec3{0.8f, 0.4f, 0.2f});
        // Pieces stand at even steps on a circle around the root. Four pieces at radius 3 get yaws
        // 0, 90, 180 and 270 and the places (0, 0, 3), (3, 0, 0), (0, 0, -3) and (-3, 0, 0); the
        // same yaw then turns each piece to match its place. With no pieces the loop does not run,
        // so nothing is divided by zero.
        const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(shape.pieces);
        const float radians = glm::radians(yaw);
        piece->transform().setLocalPosition(
            {shape.radius * std::sin(radians), 0.0f, shape.radius * std::cos(radians)});
        piece->transform().setLocalEulerAngles({0.0f, yaw, 0.0f});
        ring->targetPieceControls.push_back(piece);
    }
}

engine::RectTransform* AddRect(GameObject& parent, const std::string& name) {
    GameObject* object = parent.world().createObject(name, &parent.transform());
    return object->addComponent<engine::RectTransform>();
}

}  // namespace

// Equal lower and upper bounds leave one possible piece count, so a test knows it whatever the
// seed.
Tarnwick::TargetConfig FixedRing(Tarnwick::TargetSize size, int pieces, int coins) {
    Tarnwick::TargetConfig::Fields fields;
    fields.targetSize = size;
    fields.minTargetPieceNumber = pieces;
    fields.maxTargetPieceNumber = pieces;
    fields.coinNumber = coins;
    return Tarnwick::TargetConfig(fields);
}

Tarnwick::LevelConfig Entry(int minLevel, int maxLevel, int extraBullets,
                            std::vector<Tarnwick::TargetConfig> rings) {
    Tarnwick::LevelConfig::Fields fields;
    fields.minLevel = minLevel;
    fields.maxLevel = maxLevel;
    // Equal bounds again, as in FixedRing, so the number of extra bullets is fixed too.
    fields.minExtraBullet = extraBullets;
    fields.maxExtraBullet = extraBullets;
    fields.backgroundMusicClip = Clip("music");
    fields.listTargetConfig = std::move(rings);
    return Tarnwick::LevelConfig(std::move(fields));
}

// Sets only the eight corners, centred on the origin: a size of (0.3, 0.3, 1) gives x and y of
// 0.15 either way and z of 0.5 either way.
std::shared_ptr<engine::Mesh> BoxMesh(Vec3 size) {
    const Vec3 h = size * 0.5f;
    auto mesh = std::make_shared<engine::Mesh>("Box");
    mesh->setPositions({{-h.x, -h.y, -h.z},
                        {h.x, -h.y, -h.z},
                        {h.x, h.y, -h.z},
                        {-h.x, h.y, -h.z},
                        {-h.x, -h.y, h.z},
                        {h.x, -h.y, h.z},
                        {h.x, h.y, h.z},
                        {-h.x, h.y, h.z}});
    return mesh;
}

// The services are made before the Ingame scene replaces the active one, the views and the rest
// after it. BuildServices and BuildViews each open and close a build scope of their own; the
// camera, pools and effects share one that ends with the constructor.
GameplayScene::GameplayScene(std::uint64_t seed, std::vector<RingShape> rings) : engine(Seeded(seed)) {
    BuildServices();
    engine.world().replaceActiveScene("Ingame");
    BuildViews();
    engine::World::BuildScope build(engine.world());
    BuildCamera();
    BuildPools(rings);
    BuildEffects();
}

void GameplayScene::BuildCamera() {
    GameObject* object = engine.world().createObject("Main Camera");
    // Twelve units up and pitched 90 degrees about x, so that the view runs along y, square to the
    // xz plane in which RingRecipe lays its pieces.
    object->transform().setPosition({0.0f, 12.0f, 0.0f});
    object->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    camera = object->addComponent<engine::Camera>();
    cameraControl = object->addComponent<CameraController>();
}

void GameplayScene::BuildServices() {
    engine::World::BuildScope build(engine.world());
    GameObject* object = engine.world().createObject("ServicesManager");
    services = object->addComponent<Tarnwick::ServicesManager>();
    coins = object->addComponent<Tarnwick::CoinManager>();
    sounds = object->addComponent<Tarnwick::SoundManager>();
    // OneShots and MusicCalls look for the names Sound and Music; renaming an object here without
    // changing them would make their counts drop to zero.
    sounds->soundSource =
        engine.world().createObject("Sound", &object->transform())->addComponent<engine::AudioSource>();
    sounds->musicSource =
        engine.world().createObject("Music", &object->transform())->addComponent<engine::AudioSource>();
    sounds->shoot = Clip("shoot");
    sounds->targetExplode = Clip("targetExplode");
    sounds->coin = Clip("coin");
    sounds->completedLevel = Clip("completedLevel");
    sounds->levelFailed = Clip("levelFailed");
    sounds->button = Clip("button");

    GameObject* gun = engine.world().createTemplate(
        "Gun0",
        [](GameObject& root) {
            auto* character = root.addComponent<CharacterController>();
            character->shootingForce = kCharacterShootingForce;
            character->characterName = "Gun0";
            character->meshFilters.push_back(root.addComponent<engine::MeshFilter>());
            character->meshFilters.front()->setSharedMesh(BoxMesh({0.3f, 0.3f, 1.0f}));
            character->meshRenders.push_back(root.addComponent<engine::MeshRenderer>());
            character->meshRenders.front()->setSharedMaterial(
                std::make_shared<engine::Material>("GunShader"));
            GameObject* muzzle = root.world().createObject("ShootingPoint", &root.transform());
            // The gun's box is 1 long and centred, so its front face is at z 0.5 and the muzzle
            // sits 0.1 ahead of it, outside the mesh.
            muzzle->transform().setLocalPosition({0.0f, 0.0f, 0.6f});
            character->shootingPointTrans = &muzzle->transform();
        },
        &object->transform());
    auto* characters = object->addComponent<CharacterContainer>();
    characters->characterControls.push_back(gun->getComponent<CharacterController>());

    share = object->addComponent<Tarnwick::ShareManager>();
    services->shareManager = share;
    services->coinManager = coins;
    services->soundManager = sounds;
    services->characterContainer = characters;
}

void GameplayScene::BuildViews() {
    engine::World::BuildScope build(engine.world());
    GameObject* object = engine.world().createObject("ViewManager");
    object->addComponent<engine::Canvas>();
    auto* views = object->addComponent<ViewManager>();
    GameObject* ingame = engine.world().createObject("IngameView", &object->transform());
    ingame->addComponent<engine::RectTransform>();
    auto* ingameView = ingame->addComponent<IngameViewController>();
    GameObject* playing = engine.world().createObject("PlayingView", &ingame->transform());
    playing->addComponent<engine::RectTransform>();
    playingView = playing->addComponent<PlayingViewController>();
    playingView->topBarTrans = AddRect(*playing, "TopBar");
    playingView->bulletViewTrans = AddRect(*playing, "BulletView");
    progressBar = playingView->topBarTrans->gameObject().addComponent<engine::Image>();
    playingView->levelProgressFilterImg = progressBar;
    playingView->currentLevelTxt = AddRect(*playing, "Level")->gameObject().addComponent<engine::Text>();
    playingView->bulletNumberTxt = AddRect(*playing, "Bullets")->gameObject().addComponent<engine::Text>();
    ingameView->playingViewControl = playingView;
    views->ingameViewControl = ingameView;
    // PlayingView is a child of this object, so it stays hidden as well until the ingame view is
    // shown.
    ingame->setActive(false);
}

void GameplayScene::BuildPools(const std::vector<RingShape>& rings) {
    GameObject* object = engine.world().createObject("PoolManager");
    pools = object->addComponent<PoolManager>();
    pools->bulletControlTemplate =
        engine.world()
            .createTemplate("Bullet",
                            [](GameObject& root) {
                                // targetLayer is a bit mask, while setLayer takes the plain layer
                                // number; hence layerBit.
                                root.addComponent<BulletController>()->targetLayer =
                                    engine::layerBit(kPieceLayer);
                            })
            ->getComponent<BulletController>();
    pools->coinControlTemplate =
        engine.world()
            .createTemplate(
                "Coin",
                [](GameObject& root) {
                    root.addComponent<ItemController>()->meshRender = AddBox(root, {0.5f, 0.1f, 0.5f});
                })
            ->getComponent<ItemController>();
    for (const RingShape& shape : rings) {
        // The recipe copies shape, so it does not depend on the caller's list still being there
        // when it runs. Templates keep the order of the list, and an empty list leaves no ring
        // templates.
        GameObject* ring =
            engine.world().createTemplate("Ring", [shape](GameObject& root) { RingRecipe(root, shape); });
        pools->listTargetControlTemplate.push_back(ring->getComponent<TargetController>());
    }
}

void GameplayScene::BuildEffects() {
    GameObject* object = engine.world().createObject("EffectManager");
    effects = object->addComponent<EffectManager>();
    const auto particleRecipe = [](GameObject& root) { root.addComponent<engine::ParticleSystem>(); };
    effects->targetExplodeEffectTemplate = engine.world()
                                               .createTemplate("ExplodeEffect", particleRecipe)
                                               ->getComponent<engine::ParticleSystem>();
    effects->collectCoinEffectTemplate = engine.world().createTemplate("CoinEffect", particleRecipe);
}

// Meant to be called once for each scene: a second call would add another gun and manager, and
// gun, level and the other members would then point at the new ones alone.
IngameManager* GameplayScene::AddLevel(std::vector<Tarnwick::LevelConfig> table, int testingLevel) {
    engine::World::BuildScope build(engine.world());
    GameObject* gunObject = engine.world().createObject("Gun");
    gunBody = gunObject->addComponent<engine::RigidBody>();
    gunBody->inertia = kGunInertia;
    gunBody->angularDrag = 0.0f;
    gun = gunObject->addComponent<PlayerController>();
    scenes::connectGun(*gun);
    gun->rigid = gunBody;
    gun->meshFilter = gunObject->addComponent<engine::MeshFilter>();
    gun->meshRenderer = gunObject->addComponent<engine::MeshRenderer>();
    GameObject* muzzle = engine.world().createObject("ShootingPoint", &gunObject->transform());
    gun->shootingPointControl = muzzle->addComponent<ShootingPointController>();
    gun->shootingPointControl->muzzleFlashParticle = muzzle->addComponent<engine::ParticleSystem>();

    GameObject* object = engine.world().createObject("IngameManager");
    level = object->addComponent<IngameManager>();
    scenes::connectLevel(*level);
    // Must follow connectLevel, whose function is copied into fromServices before being replaced.
    // The test's rewardedVideoReady is looked up at each call, so it may be set or cleared after
    // AddLevel; while it is empty, fromServices answers. The function holds this, so the scene
    // must stay in place as long as the level can call it.
    level->isRewardedVideoReady = [this, fromServices = level->isRewardedVideoReady] {
        return rewardedVideoReady ? rewardedVideoReady() : fromServices();
    };
    level->listLevelConfig = std::move(table);
    level->testingLevel = testingLevel;
    completedLevelEffects = engine.world().createObject("CompletedLevelEffects", &object->transform());
    level->completedLevelEffectsTrans = &completedLevelEffects->transform();
    level->completedLevelEffects.push_back(completedLevelEffects->addComponent<engine::ParticleSystem>());
    return level;
}

// The holder has no TargetController, so the piece belongs to no ring and ShownPieces does not
// list it.
TargetPieceController* GameplayScene::AddPiece(float frontZ, float depth) {
    engine::World::BuildScope build(engine.world());
    GameObject* holder = engine.world().createObject("LonePieceHolder");
    TargetPieceController* piece = AddPieceObject(*holder, "LonePiece", Vec3{1.0f, 0.4f, depth});
    // frontZ is the face with the lower z: with frontZ 5 and depth 0.2 the centre goes to 5.1 and
    // the piece spans 5.0 to 5.2.
    piece->transform().setPosition({0.0f, 0.0f, frontZ + depth * 0.5f});
    return piece;
}

BulletController* GameplayScene::AddBullet(Vec3 position) {
    BulletController* bullet = pools->GetBulletControl();
    bullet->transform().setPosition(position);
    bullet->transform().setForward(engine::kWorldForward);
    // Activated last, so that the bullet is already placed and facing forward when it becomes
    // active.
    bullet->gameObject().setActive(true);
    return bullet;
}

// Equal steps of kFrame make the simulated time depend on the count alone, not on the speed of the
// machine.
void GameplayScene::Frames(int count) {
    for (int i = 0; i < count; ++i) engine.runFrame(kFrame);
}

// viewportX runs from 0 at one side edge to 1 at the other, at half height; 0.25 on a display 800
// wide taps x 200. The tap is only queued, so run a frame before expecting the game to react.
void GameplayScene::TapAt(float viewportX) {
    const engine::Display& display = engine.display();
    engine.input().queueTap(
        {viewportX * static_cast<float>(display.width), 0.5f * static_cast<float>(display.height)});
}

std::vector<TargetPieceController*> GameplayScene::ShownPieces() const {
    std::vector<TargetPieceController*> shown;
    for (TargetController* ring : pools->listTargetControl) {
        for (TargetPieceController* piece : ring->targetPieceControls) {
            // Asks for the whole hierarchy, so a piece whose own flag is on is still left out when
            // its ring is inactive.
            if (piece->gameObject().activeInHierarchy()) shown.push_back(piece);
        }
    }
    return shown;
}

// The cast to a reference throws std::bad_cast if the engine runs with another audio backend;
// Seeded sets only the seed and leaves that choice to the defaults.
engine::HeadlessAudio& GameplayScene::Audio() {
    return dynamic_cast<engine::HeadlessAudio&>(engine.audio());
}

std::size_t GameplayScene::AudioCalls(const std::string& call, const std::string& source,
                                      const std::string& clip) {
    const auto& events = Audio().events();
    return static_cast<std::size_t>(
        std::count_if(events.begin(), events.end(), [&](const engine::AudioEvent& event) {
            // An empty clip matches events with any clip; call and source must match exactly.
            return event.call == call && event.source == source && (clip.empty() || event.clip == clip);
        }));
}

std::size_t GameplayScene::OneShots(const std::string& clip) {
    return AudioCalls("playOneShot", "Sound", clip);
}

std::size_t GameplayScene::MusicCalls(const std::string& call) {
    return AudioCalls(call, "Music");
}

}  // namespace gameplay_test
