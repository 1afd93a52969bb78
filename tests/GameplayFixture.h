#pragma once
// A small "Ingame" scene built in code for the gameplay suites: a top-down camera, the services
// registry (coins, sound, one gun character), the pools with tiny templates, the effect manager, the
// gun, the in-game manager with a level table, and the in-game views.
//
// Frames are 1/60 s, so every timing is exact. Ring templates place their pieces on a circle around
// the origin, each piece facing the centre, on kPieceLayer.
#include "data/LevelConfig.h"
#include "data/TargetSize.h"
#include "platform/factory/StandardEngine.h"
#include "platform/headless/HeadlessAudio.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BulletController;
class CameraController;
class EffectManager;
class IngameManager;
class ItemController;
class PlayerController;
class PlayingViewController;
class PoolManager;
class TargetController;
class TargetPieceController;

namespace engine {
class Camera;
class Image;
class Mesh;
class RigidBody;
}  // namespace engine

namespace Tarnwick {
class CoinManager;
class ServicesManager;
class ShareManager;
class SoundManager;
}  // namespace Tarnwick

namespace gameplay_test {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kPieceLayer = 8;
constexpr float kGunInertia = 100.0f;  // a kick of 100 turns the gun at 1 radian per second
constexpr int kCharacterShootingForce = 100;

// A ring template: `pieces` pieces of `pieceSize` on a circle of `radius`.
struct RingShape {
    Tarnwick::TargetSize size = Tarnwick::TargetSize::SMALL;
    int pieces = 12;
    float radius = 3.0f;
};

// One ring of a level table entry whose piece number and extra bullets are fixed (equal bounds).
Tarnwick::TargetConfig FixedRing(Tarnwick::TargetSize size, int pieces, int coins = 0);
Tarnwick::LevelConfig Entry(int minLevel, int maxLevel, int extraBullets,
                            std::vector<Tarnwick::TargetConfig> rings);

// A box mesh of the given full size centred on its object.
std::shared_ptr<engine::Mesh> BoxMesh(engine::Vec3 size);

class GameplayScene {
  public:
    explicit GameplayScene(std::uint64_t seed = 7, std::vector<RingShape> rings = {RingShape{}});

    // The gun and the in-game manager, in one build like the scene's own; runs nothing yet.
    IngameManager* AddLevel(std::vector<Tarnwick::LevelConfig> table, int testingLevel = 0);
    // A lone piece with a collider, for bullet tests: its front face (towards the origin along z) lies
    // at `frontZ` on the line x = 0.
    TargetPieceController* AddPiece(float frontZ, float depth = 0.2f);
    // A bullet clone taken from the pool, placed at `position` flying along +z, active.
    BulletController* AddBullet(engine::Vec3 position = engine::Vec3{0.0f});

    void Frames(int count = 1);
    // Taps at a share of the screen's width (0 left edge, 1 right edge), halfway up.
    void TapAt(float viewportX);
    // Every piece of the level's rings that is shown now.
    std::vector<TargetPieceController*> ShownPieces() const;
    // playOneShot events of the named clip so far.
    std::size_t OneShots(const std::string& clip);
    // Events of one audio call ("play", "pause", "resume", "stop") on the music source so far.
    std::size_t MusicCalls(const std::string& call);

    engine::StandardEngine engine;
    // While set, answers the level's question whether a rewarded video is ready (this scene has no
    // advert networks to fill one); unset, the level asks the advert orchestration as in the game.
    std::function<bool()> rewardedVideoReady;
    engine::Camera* camera = nullptr;
    CameraController* cameraControl = nullptr;
    Tarnwick::ServicesManager* services = nullptr;
    Tarnwick::CoinManager* coins = nullptr;
    Tarnwick::SoundManager* sounds = nullptr;
    Tarnwick::ShareManager* share = nullptr;
    PoolManager* pools = nullptr;
    EffectManager* effects = nullptr;
    PlayingViewController* playingView = nullptr;
    engine::Image* progressBar = nullptr;
    PlayerController* gun = nullptr;
    engine::RigidBody* gunBody = nullptr;
    IngameManager* level = nullptr;
    engine::GameObject* completedLevelEffects = nullptr;

  private:
    void BuildCamera();
    void BuildServices();
    void BuildViews();
    void BuildPools(const std::vector<RingShape>& rings);
    void BuildEffects();
    engine::HeadlessAudio& Audio();
    std::size_t AudioCalls(const std::string& call, const std::string& source, const std::string& clip = {});
};

}  // namespace gameplay_test
