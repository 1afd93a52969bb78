/*
 * Populates the world for a round: a camera looking straight down, a gun at the origin, pools of
 * templates, hit effects and the level manager. The level table and ring shapes come from
 * GameData, while meshes are fetched by name from the cache and shared. Objects needed many times
 * are authored as templates under switched-off holders, and the managers keep pointers to them.
 * The template functions capture what they need by value, so they do not rely on the builders'
 * locals. Two calls, connectGun and connectLevel, attach the gun and the manager to the rest of
 * the game.
 */
#include "scenes/IngameScene.h"

#include "data/EnvironmentType.h"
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
#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "scenes/GameData.h"
#include "scenes/Layers.h"
#include "scenes/LevelConnections.h"
#include "scenes/MeshCache.h"
#include "scenes/MeshFactory.h"
#include "scenes/Palette.h"
#include "scenes/Sceneries.h"
#include "scenes/UiBuilder.h"

#include <cmath>

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace scenes {

namespace {

constexpr Vec3 kCameraPosition{0.0f, 12.0f, 0.0f};
constexpr float kGunInertia = 40.0f;     // one kick of 100 turns the gun about 40 degrees...
constexpr float kGunAngularDrag = 3.5f;  // ...and the spin dies down in about a second

// The mesh is shared, but each call makes a material of its own, so recolouring through it does
// not touch objects set up by another call.
void addMesh(GameObject& object, std::shared_ptr<engine::Mesh> mesh, Color color,
             const char* shader = "Standard") {
    object.addComponent<engine::MeshFilter>()->setSharedMesh(std::move(mesh));
    auto material = std::make_shared<engine::Material>(shader);
    material->setColor(color);
    object.addComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
}

// Sets up a burst whose particles go from the start colour to the end colour. The system is
// returned so that callers can keep it or adjust settings not covered by the parameters, as the
// effect templates do with glows.
engine::ParticleSystem* addBurst(GameObject& object, int count, float lifetime, engine::FloatRange speed,
                                 engine::FloatRange size, Color start, Color end, float gravity) {
    auto* particles = object.addComponent<engine::ParticleSystem>();
    auto& s = particles->settings();
    s.count = count;
    s.lifetimeSeconds = lifetime;
    s.speed = speed;
    s.size = size;
    s.startColor = start;
    s.endColor = end;
    s.gravity = gravity;
    // The system's duration equals the particle lifetime, so the two stay in step when a caller
    // picks another lifetime.
    s.durationSeconds = lifetime;
    return particles;
}

GameObject* buildCamera(engine::World& world) {
    GameObject* object = world.createObject("Main Camera");
    object->transform().setPosition(kCameraPosition);
    // A pitch of 90 degrees points the camera straight down, so the game is played on the x-z
    // plane around the origin. From a height of 12, a 60 degree field of view covers 2 * 12 *
    // tan(30) = 13.9 units at the gun's level.
    object->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    auto* camera = object->addComponent<engine::Camera>();
    // Uses the interface's own column aspect, so that the 3D view and the interface keep the same
    // proportions.
    camera->setKeptAspect(ui::kColumnAspect);
    camera->setMain(true);
    camera->setFieldOfView(60.0f);
    camera->setBackgroundColor(palette::kSky);
    object->addComponent<CameraController>();
    return object;
}

// Creates the gun's parts and hands them to the player controller. The mesh filter and renderer
// stay empty here: the gun has no shape until a mesh and a material are given to it through those
// two fields.
void buildGun(engine::World& world) {
    GameObject* gun = world.createObject("Player");
    gun->transform().setPosition({0.0f, 0.0f, 0.0f});
    auto* player = gun->addComponent<PlayerController>();
    connectGun(*player);
    player->rigid = gun->addComponent<engine::RigidBody>();
    player->rigid->inertia = kGunInertia;
    player->rigid->angularDrag = kGunAngularDrag;
    player->meshFilter = gun->addComponent<engine::MeshFilter>();
    player->meshRenderer = gun->addComponent<engine::MeshRenderer>();
    // A child of the gun, so it turns with it. No offset is set here, which leaves the muzzle at
    // the gun's own origin until something moves it.
    GameObject* muzzle = world.createObject("ShootingPoint", &gun->transform());
    player->shootingPointControl = muzzle->addComponent<ShootingPointController>();
    player->shootingPointControl->muzzleFlashParticle = addBurst(
        *muzzle, 10, 0.12f, {2.0f, 5.0f}, {0.08f, 0.18f}, {1, 0.95f, 0.6f, 1}, {1, 0.5f, 0.1f, 0}, 0.0f);
}

// A ring of `shape.pieces` arc pieces around the gun, each with a collider on the pieces' layer.
engine::GameObject* buildRingTemplate(engine::World& world, MeshCache& meshes, engine::Transform* parent,
                                      const RingShape& shape) {
    // The name is also the key for the mesh in the cache, so each ring shape needs its own size
    // name; otherwise two shapes would ask for the same mesh.
    const std::string name = std::string("Ring-") + std::string(Tarnwick::TargetSizeName(shape.size));
    // The share of the circle for each piece, of which 18 percent is left open as a gap. Eight
    // pieces give 45 degrees each, an 8.1 degree gap and a mesh of 36.9 degrees. The number of
    // pieces is the divisor and must be above zero.
    const float arc = 360.0f / static_cast<float>(shape.pieces);
    const float gapDegrees = arc * 0.18f;
    auto mesh = meshes.get(name, [&] {
        return meshes::ringPiece(shape.radius, arc - gapDegrees, shape.thickness, shape.height);
    });
    // The shape and the mesh pointer are captured by value: shape is only a reference in this
    // function, and the shared pointer keeps the mesh alive for as long as the function object
    // exists.
    return world.createTemplate(
        name,
        [shape, arc, gapDegrees, mesh](GameObject& root) {
            auto* ring = root.addComponent<TargetController>();
            ring->targetSize = shape.size;
            // The straight width of a curved piece, 2 * r * sin(half its angle), since the
            // collider is a flat box. With a radius of 2 and a piece of 36.9 degrees this is 4 *
            // sin(18.45) = 1.27.
            const float chord = 2.0f * shape.radius * std::sin(glm::radians(arc - gapDegrees) * 0.5f);
            for (int i = 0; i < shape.pieces; ++i) {
                GameObject* piece = root.world().createObject("Piece" + std::to_string(i), &root.transform());
                // Bullets are given the mask of this layer as their targetLayer, so a piece on
                // another layer would not match it.
                piece->setLayer(layers::kTarget);
                // Piece 0 sits on the +z axis and the rest follow at equal steps. With eight
                // pieces, piece 2 is at 90 degrees, which is (radius, 0, 0). Turning the piece by
                // the same angle makes its local z axis point outwards, which is why the collider
                // has the chord along x and the thickness along z.
                const float angle = arc * static_cast<float>(i);
                const float radians = glm::radians(angle);
                piece->transform().setLocalPosition(
                    {shape.radius * std::sin(radians), 0.0f, shape.radius * std::cos(radians)});
                piece->transform().setLocalEulerAngles({0.0f, angle, 0.0f});
                piece->addComponent<engine::MeshFilter>()->setSharedMesh(mesh);
                // Added without a material, unlike the objects that go through addMesh, so the
                // look of a piece has to be set after it is built.
                piece->addComponent<engine::MeshRenderer>();
                auto* collider = piece->addComponent<engine::BoxCollider>();
                collider->size = {chord, shape.height, shape.thickness};
                ring->targetPieceControls.push_back(piece->addComponent<TargetPieceController>());
            }
        },
        parent);
}

// The controller sits on the root and the visible disc on a child, so the tilt does not affect the
// root's own rotation. The controller reaches the gold through meshRender.
engine::GameObject* buildCoinTemplate(engine::World& world, MeshCache& meshes, engine::Transform* parent) {
    auto mesh = meshes.get("Coin", [] { return meshes::cylinder(0.24f, 0.07f, 24); });
    auto rimMesh = meshes.get("CoinRim", [] { return meshes::cylinder(0.3f, 0.05f, 24); });
    return world.createTemplate(
        "Coin",
        [mesh, rimMesh](GameObject& root) {
            auto* coin = root.addComponent<ItemController>();
            GameObject* face = root.world().createObject("CoinMesh", &root.transform());
            // Tilted towards the camera above: its spin shows a turning gold disc, not an edge.
            face->transform().setLocalEulerAngles({35.0f, 0.0f, 0.0f});
            addMesh(*face, mesh, palette::kCoin, "SelfIllumin/Diffuse");
            coin->meshRender = face->getComponent<engine::MeshRenderer>();
            // A dark rim just behind the gold outlines the coin on a pale floor (sand, snow).
            GameObject* rim = root.world().createObject("CoinRim", &face->transform());
            // The rim is a child of the face and so shares its tilt and any spin. Being wider, 0.3
            // against 0.24, it shows as a border, and the shift of -0.03 sets it back from the
            // front of the gold.
            rim->transform().setLocalPosition({0.0f, -0.03f, 0.0f});
            addMesh(*rim, rimMesh, palette::kCoinRim);
        },
        parent);
}

// Unlike the coin, the bullet has its mesh on the root itself, next to its controller.
engine::GameObject* buildBulletTemplate(engine::World& world, MeshCache& meshes, engine::Transform* parent) {
    auto mesh = meshes.get("Bullet", [] { return meshes::tube(0.07f, 0.35f, 10); });
    return world.createTemplate(
        "Bullet",
        [mesh](GameObject& root) {
            auto* bullet = root.addComponent<BulletController>();
            bullet->targetLayer = layers::kTargetMask;
            addMesh(root, mesh, palette::kBullet, "Unlit");
        },
        parent);
}

void buildPools(engine::World& world, const GameData& data, MeshCache& meshes) {
    GameObject* pools = world.createObject("PoolManager");
    auto* manager = pools->addComponent<PoolManager>();
    GameObject* templates = world.createObject("Templates", &pools->transform());
    // The holder is switched off before any template is added to it, so the templates are never
    // active in the scene themselves.
    templates->setActive(false);
    manager->coinControlTemplate =
        buildCoinTemplate(world, meshes, &templates->transform())->getComponent<ItemController>();
    manager->bulletControlTemplate =
        buildBulletTemplate(world, meshes, &templates->transform())->getComponent<BulletController>();
    // Makes one template for each ring shape, in the order of the table. Each is told apart by the
    // targetSize set on its controller.
    for (const RingShape& shape : data.rings) {
        manager->listTargetControlTemplate.push_back(
            buildRingTemplate(world, meshes, &templates->transform(), shape)
                ->getComponent<TargetController>());
    }
}

// A colour fading out as it darkens a little.
Color fading(Color color) {
    // Keeps 70 percent of each channel and drops alpha to zero whatever it was: (1, 0.5, 0.2, 1)
    // becomes (0.7, 0.35, 0.14, 0).
    return {color.r * 0.7f, color.g * 0.7f, color.b * 0.7f, 0.0f};
}

// Debris and puffs are laid over the floor in the colours of the chosen environment, so that a hit
// shows on the snow as on the forest.
void buildEffects(engine::World& world, const SceneryColors& colors) {
    GameObject* effects = world.createObject("EffectManager");
    auto* manager = effects->addComponent<EffectManager>();
    GameObject* templates = world.createObject("Templates", &effects->transform());
    templates->setActive(false);
    // Only the one colour is copied into the function, as colors is a reference to the caller's
    // value. Glowing is turned off after addBurst, which does not set it.
    GameObject* explosion = world.createTemplate(
        "TargetExplodeEffect",
        [debris = colors.debris](GameObject& root) {
            addBurst(root, 28, 0.6f, {2.5f, 6.0f}, {0.12f, 0.3f}, debris, fading(debris), 4.0f)
                ->settings()
                .glows = false;
        },
        &templates->transform());
    // The explosion is kept as its particle system while the coin effect is kept as a whole
    // object, so the two fields are used differently.
    manager->targetExplodeEffectTemplate = explosion->getComponent<engine::ParticleSystem>();
    manager->collectCoinEffectTemplate = world.createTemplate(
        "CollectCoinEffect",
        [puff = colors.puff](GameObject& root) {
            addBurst(root, 16, 0.5f, {1.0f, 3.0f}, {0.08f, 0.2f}, puff, fading(puff), 0.0f)
                ->settings()
                .glows = false;
        },
        &templates->transform());
}

void buildLevelManager(engine::World& world, const GameData& data, MeshCache& meshes) {
    GameObject* object = world.createObject("IngameManager");
    auto* manager = object->addComponent<IngameManager>();
    connectLevel(*manager);
    manager->listLevelConfig = data.levels;
    GameObject* winEffects = world.createObject("CompletedLevelEffects", &object->transform());
    manager->completedLevelEffectsTrans = &winEffects->transform();
    const Color confetti[] = {{1, 0.3f, 0.4f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.85f, 0.2f, 1}};
    for (int i = 0; i < 3; ++i) {
        GameObject* burst = world.createObject("Confetti" + std::to_string(i), &winEffects->transform());
        // Puts the three bursts at (-2, 1, 3), (0, 1, 1.5) and (2, 1, 3): the outer two level with
        // each other and the middle one 1.5 lower in z.
        burst->transform().setPosition(
            {-2.0f + 2.0f * static_cast<float>(i), 1.0f, 3.0f - 1.5f * static_cast<float>(i % 2)});
        manager->completedLevelEffects.push_back(
            addBurst(*burst, 60, 1.6f, {3.0f, 8.0f}, {0.1f, 0.25f}, confetti[i], {1, 1, 1, 0}, 6.0f));
    }
    manager->listBackgroundSelectionData = buildSceneries(world, meshes);
}

}  // namespace

// The environment is read once, while the effects are built, so their colours stay fixed for this
// scene. It comes from a static call, which is why it works before the level manager's object is
// created in the step after.
void buildIngameScene(engine::Engine& engine, const GameData& data, MeshCache& meshes) {
    engine::World& world = engine.world();
    buildCamera(world);
    buildGun(world);
    buildPools(world, data, meshes);
    buildEffects(world, sceneryColorsOf(IngameManager::EnvironmentType()));
    buildLevelManager(world, data, meshes);
}

}  // namespace scenes
