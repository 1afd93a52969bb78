#include "scenes/Sceneries.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/MeshCache.h"
#include "scenes/MeshFactory.h"
#include "scenes/MeshWhenShown.h"

#include <cmath>
#include <cstdio>
#include <string>

using engine::Color;
using engine::Vec3;
using Tarnwick::EnvironmentType;

namespace scenes {

namespace {

// The camera looks straight down from 12 units over the rings: the ground at y = -1.2 shows about
// ±4.3 across and ±7.6 from the top of the screen (+z) to its bottom. The rings take the middle up to
// 3.5 from it, so the scenery fills the bands above and below them, and stands small at their sides.
constexpr float kGroundY = -1.2f;

// Adds the parts of one scenery under its root, each a box or a disc (a cylinder standing on y) in a
// colour of its own; a part's mesh is built once a run for its size, and only once its scenery is shown
// (MeshWhenShown.h): a run that shows one place builds the meshes of that place alone.
class SceneryParts {
  public:
    SceneryParts(engine::World& world, MeshCache& meshes, engine::Transform& root)
        : world_(world), meshes_(meshes), root_(root) {}

    // A disc whose base lies `lift` above the ground at `at` (x, z).
    void disc(const char* name, float x, float z, float radius, float height, float lift, Color color) {
        place(
            name, sized("disc", radius, height), [=] { return meshes::cylinder(radius, height, 14); },
            {x, kGroundY + lift + height * 0.5f, z}, 0.0f, color);
    }
    // A box whose base lies `lift` above the ground, turned `yawDegrees` about the vertical.
    void block(const char* name, float x, float z, Vec3 size, float lift, float yawDegrees, Color color) {
        place(
            name, sized("box", size.x, size.z, size.y), [=] { return meshes::box(size); },
            {x, kGroundY + lift + size.y * 0.5f, z}, yawDegrees, color);
    }

    // A part whose mesh is the cache's `key`, built by `build` the first time any scenery shows it.
    void place(const char* name, std::string key, MeshCache::Build build, Vec3 position, float yawDegrees,
               Color color) {
        engine::GameObject* object = world_.createObject(name, &root_);
        object->transform().setLocalPosition(position);
        object->transform().setLocalEulerAngles({0.0f, yawDegrees, 0.0f});
        object->addComponent<engine::MeshFilter>();
        auto material = std::make_shared<engine::Material>("Standard");
        material->setColor(color);
        object->addComponent<engine::MeshRenderer>()->setSharedMaterial(std::move(material));
        object->addComponent<MeshWhenShown>()->setFetch(
            [&meshes = meshes_, key = std::move(key), build = std::move(build)] {
                return meshes.get(key, build);
            });
    }

  private:
    static std::string sized(const char* shape, float a, float b, float c = 0.0f) {
        char key[64];
        std::snprintf(key, sizeof key, "scenery/%s/%.3f/%.3f/%.3f", shape, a, b, c);
        return key;
    }
    engine::World& world_;
    MeshCache& meshes_;
    engine::Transform& root_;
};

// One thing of a place, at (x, z), `size` 1 for its usual size.
struct Prop {
    void (*add)(SceneryParts&, float x, float z, float size);
    float x;
    float z;
    float size;
};

// --- the forest: round canopies seen from above, bushes, fallen logs, toadstools ---------------------

void tree(SceneryParts& p, float x, float z, float s) {
    p.disc("Trunk", x, z, 0.14f * s, 0.5f, 0.0f, {0.42f, 0.28f, 0.16f, 1});
    p.disc("Canopy", x, z, 0.85f * s, 0.35f, 0.5f, {0.13f, 0.38f, 0.17f, 1});
    p.disc("CanopyTop", x - 0.12f * s, z + 0.1f * s, 0.55f * s, 0.2f, 0.85f, {0.2f, 0.5f, 0.22f, 1});
}

void bush(SceneryParts& p, float x, float z, float s) {
    p.disc("Bush", x, z, 0.38f * s, 0.3f, 0.0f, {0.17f, 0.46f, 0.2f, 1});
    p.disc("BushTop", x + 0.08f * s, z + 0.06f * s, 0.22f * s, 0.12f, 0.3f, {0.26f, 0.58f, 0.26f, 1});
}

void fallenLog(SceneryParts& p, float x, float z, float s) {
    p.block("Log", x, z, {1.4f * s, 0.28f, 0.3f}, 0.0f, 25.0f, {0.45f, 0.3f, 0.17f, 1});
    p.block("LogEnd", x + 0.62f * s, z - 0.29f * s, {0.1f, 0.3f, 0.32f}, 0.0f, 25.0f,
            {0.72f, 0.56f, 0.36f, 1});
}

void toadstool(SceneryParts& p, float x, float z, float s) {
    p.disc("Stem", x, z, 0.06f * s, 0.16f, 0.0f, {0.95f, 0.92f, 0.85f, 1});
    p.disc("Cap", x, z, 0.2f * s, 0.08f, 0.16f, {0.85f, 0.15f, 0.12f, 1});
    p.disc("Spot", x + 0.06f * s, z + 0.04f * s, 0.05f * s, 0.02f, 0.24f, {1, 1, 1, 1});
}

// --- the desert: cacti with arms, rocks, wind ripples, a bleached bone ---------------------------------

void cactus(SceneryParts& p, float x, float z, float s) {
    const Color green{0.3f, 0.58f, 0.28f, 1};
    p.disc("Cactus", x, z, 0.2f * s, 1.0f * s, 0.0f, green);
    p.block("ArmLeft", x - 0.28f * s, z, {0.36f * s, 0.16f, 0.16f}, 0.5f, 0.0f, green);
    p.disc("ArmLeftUp", x - 0.42f * s, z, 0.09f * s, 0.35f, 0.5f, green);
    p.block("ArmRight", x + 0.26f * s, z + 0.02f, {0.3f * s, 0.14f, 0.14f}, 0.3f, 0.0f, green);
    p.disc("Flower", x, z, 0.08f * s, 0.05f, 1.0f * s, {1.0f, 0.45f, 0.55f, 1});
}

void rock(SceneryParts& p, float x, float z, float s) {
    p.block("Rock", x, z, {0.7f * s, 0.35f * s, 0.5f * s}, 0.0f, 30.0f, {0.6f, 0.42f, 0.3f, 1});
    p.block("RockTop", x + 0.05f, z + 0.04f, {0.4f * s, 0.15f, 0.3f * s}, 0.35f * s, 40.0f,
            {0.72f, 0.55f, 0.4f, 1});
}

void ripple(SceneryParts& p, float x, float z, float s) {
    p.block("Ripple", x, z, {1.8f * s, 0.02f, 0.08f}, 0.0f, -8.0f, {0.9f, 0.76f, 0.52f, 1});
    p.block("Ripple", x + 0.2f, z - 0.3f, {1.4f * s, 0.02f, 0.07f}, 0.0f, -8.0f, {0.68f, 0.52f, 0.33f, 1});
}

void bone(SceneryParts& p, float x, float z, float s) {
    const Color white{0.95f, 0.93f, 0.85f, 1};
    p.block("Bone", x, z, {0.6f * s, 0.07f, 0.08f}, 0.0f, 50.0f, white);
    p.disc("BoneEnd", x - 0.19f * s, z + 0.23f * s, 0.07f * s, 0.08f, 0.0f, white);
    p.disc("BoneEnd", x + 0.19f * s, z - 0.23f * s, 0.07f * s, 0.08f, 0.0f, white);
}

// --- the cemetery: graves with their headstones and crosses, bare trees, a fence -----------------------

void grave(SceneryParts& p, float x, float z, float s) {
    p.block("Grave", x, z, {0.55f * s, 0.08f, 0.9f * s}, 0.0f, 0.0f, {0.22f, 0.2f, 0.24f, 1});
    p.block("Headstone", x, z + 0.5f * s, {0.6f * s, 0.6f, 0.16f}, 0.0f, 0.0f, {0.62f, 0.63f, 0.68f, 1});
    p.disc("Moss", x + 0.3f * s, z - 0.3f * s, 0.22f * s, 0.02f, 0.0f, {0.22f, 0.32f, 0.2f, 1});
    p.disc("Candle", x - 0.18f * s, z + 0.32f * s, 0.05f, 0.12f, 0.0f, {1.0f, 0.85f, 0.45f, 1});
}

void cross(SceneryParts& p, float x, float z, float s) {
    const Color stone{0.7f, 0.7f, 0.74f, 1};
    p.block("Cross", x, z, {0.14f * s, 0.12f, 0.8f * s}, 0.0f, 0.0f, stone);
    p.block("CrossBar", x, z + 0.15f * s, {0.5f * s, 0.12f, 0.14f * s}, 0.0f, 0.0f, stone);
}

void bareTree(SceneryParts& p, float x, float z, float s) {
    const Color bark{0.16f, 0.13f, 0.15f, 1};
    p.disc("DeadTrunk", x, z, 0.13f * s, 0.9f, 0.0f, bark);
    p.block("Branch", x + 0.3f * s, z + 0.1f * s, {0.7f * s, 0.08f, 0.08f}, 0.8f, 20.0f, bark);
    p.block("Branch", x - 0.25f * s, z + 0.2f * s, {0.6f * s, 0.08f, 0.08f}, 0.7f, -35.0f, bark);
    p.block("Branch", x - 0.05f * s, z - 0.3f * s, {0.5f * s, 0.07f, 0.07f}, 0.85f, 75.0f, bark);
}

void fence(SceneryParts& p, float x, float z, float s) {
    const Color iron{0.12f, 0.12f, 0.14f, 1};
    p.block("FenceRail", x, z, {2.2f * s, 0.06f, 0.06f}, 0.45f, 0.0f, iron);
    for (int i = 0; i < 5; ++i)
        p.block("FencePost", x - 1.0f * s + 0.5f * s * static_cast<float>(i), z, {0.07f, 0.6f, 0.07f}, 0.0f,
                0.0f, iron);
}

// --- the snow: pines with snowy tiers, snowmen, frozen ponds, snow-capped rocks -----------------------

void pine(SceneryParts& p, float x, float z, float s) {
    const Color needles{0.1f, 0.32f, 0.26f, 1};
    const Color snow{0.97f, 0.98f, 1.0f, 1};
    p.disc("PineLow", x, z, 0.8f * s, 0.25f, 0.1f, needles);
    p.disc("SnowLow", x + 0.05f, z + 0.05f, 0.6f * s, 0.04f, 0.35f, snow);
    p.disc("PineMid", x, z, 0.5f * s, 0.25f, 0.4f, needles);
    p.disc("SnowMid", x + 0.04f, z + 0.04f, 0.36f * s, 0.04f, 0.65f, snow);
    p.disc("PineTop", x, z, 0.22f * s, 0.25f, 0.7f, needles);
}

void snowman(SceneryParts& p, float x, float z, float s) {
    const Color snow{0.97f, 0.98f, 1.0f, 1};
    p.disc("SnowmanBase", x, z, 0.42f * s, 0.35f, 0.0f, snow);
    p.disc("SnowmanBody", x, z, 0.3f * s, 0.3f, 0.35f, snow);
    p.disc("SnowmanHead", x, z, 0.2f * s, 0.25f, 0.65f, snow);
    p.block("Nose", x, z - 0.22f * s, {0.06f, 0.06f, 0.2f}, 0.75f, 0.0f, {1.0f, 0.5f, 0.1f, 1});
    p.block("Scarf", x, z, {0.5f * s, 0.06f, 0.1f}, 0.62f, 0.0f, {0.85f, 0.15f, 0.2f, 1});
}

void frozenPond(SceneryParts& p, float x, float z, float s) {
    p.disc("Ice", x, z, 0.9f * s, 0.03f, 0.0f, {0.6f, 0.82f, 0.95f, 1});
    p.block("IceCrack", x + 0.1f, z, {0.9f * s, 0.035f, 0.03f}, 0.0f, 30.0f, {0.88f, 0.96f, 1.0f, 1});
}

void snowRock(SceneryParts& p, float x, float z, float s) {
    p.block("Rock", x, z, {0.6f * s, 0.3f, 0.45f * s}, 0.0f, 20.0f, {0.42f, 0.45f, 0.52f, 1});
    p.block("SnowCap", x, z + 0.03f, {0.5f * s, 0.06f, 0.35f * s}, 0.3f, 20.0f, {0.97f, 0.98f, 1.0f, 1});
}

// --- spring: flower beds in many colours, a pond with lily pads, blossoming bushes --------------------

void flowers(SceneryParts& p, float x, float z, float s) {
    const Color blooms[] = {
        {1.0f, 0.5f, 0.72f, 1}, {1.0f, 0.92f, 0.35f, 1}, {0.98f, 0.98f, 1.0f, 1}, {0.7f, 0.5f, 1.0f, 1}};
    const float offsets[][2] = {{0, 0}, {0.35f, 0.2f}, {-0.3f, 0.25f}, {0.1f, -0.35f}};
    for (int i = 0; i < 4; ++i) {
        const float fx = x + offsets[i][0] * s;
        const float fz = z + offsets[i][1] * s;
        // Beds side by side start their colours at different blooms.
        const int colour = (i + static_cast<int>(std::abs(x) * 3.0f + std::abs(z))) % 4;
        p.disc("Bloom", fx, fz, 0.16f * s, 0.08f, 0.1f, blooms[colour]);
        p.disc("Heart", fx, fz, 0.06f * s, 0.03f, 0.18f, {1.0f, 0.75f, 0.1f, 1});
    }
}

void pond(SceneryParts& p, float x, float z, float s) {
    p.disc("Pond", x, z, 0.95f * s, 0.03f, 0.0f, {0.3f, 0.6f, 0.9f, 1});
    p.disc("LilyPad", x + 0.35f * s, z + 0.2f * s, 0.2f * s, 0.03f, 0.03f, {0.25f, 0.62f, 0.3f, 1});
    p.disc("LilyPad", x - 0.3f * s, z - 0.25f * s, 0.16f * s, 0.03f, 0.03f, {0.25f, 0.62f, 0.3f, 1});
    p.disc("LilyBloom", x + 0.35f * s, z + 0.2f * s, 0.07f * s, 0.04f, 0.06f, {1.0f, 0.7f, 0.85f, 1});
}

void blossomBush(SceneryParts& p, float x, float z, float s) {
    p.disc("Bush", x, z, 0.45f * s, 0.3f, 0.0f, {0.25f, 0.55f, 0.27f, 1});
    const float dots[][2] = {{0.15f, 0.1f}, {-0.2f, 0.05f}, {0.0f, -0.22f}, {-0.05f, 0.25f}};
    for (const auto& d : dots)
        p.disc("Blossom", x + d[0] * s, z + d[1] * s, 0.07f * s, 0.04f, 0.3f, {1.0f, 0.62f, 0.8f, 1});
}

// Every place fills the bands above and below the rings and keeps small things at their sides.
constexpr Prop kForest[] = {
    {tree, -3.1f, 4.7f, 1.1f},      {tree, 3.0f, 4.2f, 1.0f},         {bush, -0.6f, 4.5f, 1.0f},
    {toadstool, 0.9f, 4.2f, 1.2f},  {fallenLog, 0.6f, 5.3f, 1.0f},    {tree, -3.0f, -4.6f, 1.2f},
    {tree, 3.2f, -4.9f, 1.0f},      {bush, 0.7f, -4.4f, 1.1f},        {fallenLog, -0.9f, -5.2f, 1.0f},
    {toadstool, 1.8f, -4.1f, 1.0f}, {bush, -3.95f, 0.9f, 0.8f},       {toadstool, 3.95f, -1.3f, 1.0f},
    {bush, 3.95f, 2.2f, 0.7f},      {toadstool, -3.95f, -2.0f, 1.0f},
};

constexpr Prop kDesert[] = {
    {cactus, -2.8f, 4.6f, 1.2f}, {rock, 1.6f, 4.4f, 1.0f},      {ripple, -0.4f, 5.2f, 1.0f},
    {cactus, 3.2f, 4.1f, 0.9f},  {bone, 0.2f, 4.0f, 1.0f},      {cactus, 2.6f, -4.6f, 1.1f},
    {rock, -2.2f, -4.3f, 1.2f},  {ripple, 0.0f, -5.0f, 1.2f},   {bone, -0.6f, -4.0f, 0.9f},
    {rock, -3.95f, 1.6f, 0.5f},  {cactus, 3.95f, -0.8f, 0.45f}, {ripple, 3.6f, 2.4f, 0.35f},
};

constexpr Prop kCemetery[] = {
    {grave, -2.6f, 4.2f, 1.0f},   {grave, -1.2f, 4.3f, 1.0f},  {cross, 0.3f, 4.6f, 1.0f},
    {bareTree, 2.7f, 4.0f, 1.2f}, {fence, 0.0f, 5.6f, 1.0f},   {grave, 1.2f, -4.6f, 1.0f},
    {grave, 2.6f, -4.5f, 1.0f},   {cross, -0.4f, -4.2f, 1.0f}, {bareTree, -2.7f, -4.7f, 1.2f},
    {fence, 0.0f, -5.6f, 1.0f},   {cross, -3.95f, 0.3f, 0.6f}, {cross, 3.95f, -1.8f, 0.6f},
};

constexpr Prop kSnow[] = {
    {pine, -3.0f, 4.8f, 1.2f},       {pine, -1.4f, 5.3f, 0.9f},       {snowman, 1.2f, 4.4f, 1.0f},
    {pine, 3.1f, 4.2f, 1.0f},        {frozenPond, 2.3f, -4.6f, 1.0f}, {pine, -2.9f, -4.6f, 1.1f},
    {snowRock, -0.6f, -4.1f, 1.0f},  {pine, 0.6f, -5.3f, 0.9f},       {snowRock, 3.95f, 1.0f, 0.6f},
    {snowRock, -3.95f, -1.6f, 0.6f},
};

constexpr Prop kSpring[] = {
    {flowers, -2.7f, 4.3f, 1.2f},   {blossomBush, 2.9f, 4.2f, 1.0f},   {blossomBush, -0.5f, 5.0f, 1.0f},
    {flowers, 0.6f, 4.1f, 1.0f},    {pond, 2.4f, -4.6f, 1.0f},         {flowers, -2.6f, -4.4f, 1.2f},
    {flowers, 0.9f, -4.2f, 1.0f},   {blossomBush, -0.9f, -5.3f, 0.9f}, {flowers, -3.95f, 1.4f, 0.55f},
    {flowers, 3.95f, -0.6f, 0.55f}, {flowers, 3.95f, 2.6f, 0.5f},
};

struct SceneryStyle {
    EnvironmentType type;
    Color ground;
    Color debris;  // bright over a dark floor, dark over a pale one
    Color puff;
    const Prop* props;
    std::size_t propCount;
};

template <std::size_t N>
constexpr SceneryStyle style(EnvironmentType type, Color ground, Color debris, Color puff,
                             const Prop (&props)[N]) {
    return {type, ground, debris, puff, props, N};
}

constexpr SceneryStyle kStyles[] = {
    style(EnvironmentType::FOREST, {0.2f, 0.4f, 0.26f, 1}, {1.0f, 0.6f, 0.15f, 1}, {1.0f, 0.9f, 0.3f, 1},
          kForest),
    style(EnvironmentType::DESERT, {0.8f, 0.64f, 0.42f, 1}, {0.55f, 0.12f, 0.08f, 1}, {0.45f, 0.22f, 0.0f, 1},
          kDesert),
    style(EnvironmentType::CELEMENTRY, {0.3f, 0.3f, 0.38f, 1}, {1.0f, 0.6f, 0.15f, 1}, {1.0f, 0.9f, 0.3f, 1},
          kCemetery),
    style(EnvironmentType::SNOWY, {0.72f, 0.8f, 0.9f, 1}, {0.7f, 0.18f, 0.05f, 1}, {0.55f, 0.28f, 0.0f, 1},
          kSnow),
    style(EnvironmentType::SPRING, {0.36f, 0.6f, 0.36f, 1}, {0.45f, 0.05f, 0.1f, 1}, {1.0f, 0.97f, 0.8f, 1},
          kSpring),
};

// The ground reaches this many cells beyond the phone's view on every side, in the tone of its edges,
// so that a window wider (up to about 5:2) or taller than a phone sees ground to its edges.
constexpr int kGroundCellsBeyond = 13;

engine::GameObject* buildScenery(engine::World& world, MeshCache& meshes, const SceneryStyle& style) {
    const std::string name = std::string(Tarnwick::EnvironmentTypeName(style.type));
    engine::GameObject* root = world.createObject("Scenery-" + name);
    SceneryParts parts(world, meshes, root->transform());
    parts.place(
        "Ground", "ground/" + name,
        [&style] {
            return meshes::ground({14.0f, 20.0f}, 14, style.ground, kGroundCellsBeyond);
        },
        {0, kGroundY, 0}, 0.0f, engine::Color::white());
    for (std::size_t i = 0; i < style.propCount; ++i) {
        const Prop& prop = style.props[i];
        prop.add(parts, prop.x, prop.z, prop.size);
    }
    return root;
}

const SceneryStyle& styleOf(EnvironmentType type) {
    for (const SceneryStyle& style : kStyles)
        if (style.type == type) return style;
    return kStyles[0];
}

}  // namespace

SceneryColors sceneryColorsOf(EnvironmentType type) {
    const SceneryStyle& style = styleOf(type);
    return {style.ground, style.debris, style.puff};
}

std::vector<Tarnwick::BackgroundSelectionData> buildSceneries(engine::World& world, MeshCache& meshes) {
    std::vector<Tarnwick::BackgroundSelectionData> list;
    for (const SceneryStyle& style : kStyles)
        list.emplace_back(style.type, buildScenery(world, meshes, style));
    return list;
}

}  // namespace scenes
