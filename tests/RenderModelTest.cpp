// The rendering model the game sees: camera conversions, renderer bounds, material instances, meshes,
// particle effect timing, and the screenshot path (headless capture, PNG encoding, share services).
#include "platform/base/Log.h"
#include "platform/base/PixelImage.h"
#include "platform/core/Renderer.h"
#include "platform/factory/StandardEngine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>  // Required for: stbi_load_from_memory (decoding what we encoded)

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include <unistd.h>  // Required for: getpid (a folder of this test run's own)

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Compares each component on its own, so a failure names the axis that is off.
void expectVec3(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// An Euler angle of 90 about x makes the camera look straight down. The camera is left with its
// default settings, and the tests below rely on them: a vertical field of view of 60 degrees, and
// being marked as main.
Camera* addCamera(Engine& engine, const char* name, Vec3 position, Vec3 euler) {
    GameObject* object = engine.world().createObject(name);
    object->transform().setPosition(position);
    object->transform().setEulerAngles(euler);
    return object->addComponent<Camera>();
}

// The three low bits of `i` choose low or high for x, y and z: i = 5 is binary 101, which gives
// high x, low y, high z. The mesh has eight vertices and no indices, enough for bounds; a test
// that needs triangles sets them itself.
std::shared_ptr<Mesh> cubeMesh(Vec3 low, Vec3 high) {
    auto mesh = std::make_shared<Mesh>("Cube");
    std::vector<Vec3> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? high.x : low.x, i & 2 ? high.y : low.y, i & 4 ? high.z : low.z});
    mesh->setPositions(corners);
    return mesh;
}

}  // namespace

// --- camera ------------------------------------------------------------------------------------------

TEST(RenderCamera, TopDownCameraShowsXToTheRightAndZToTheTop) {
    StandardEngine engine;
    Camera* camera = addCamera(engine, "Main Camera", {0, 12, 0}, {90, 0, 0});
    // Half of the 60 degree view at a distance of 12 reaches 12 * tan(30) = 6.93 units up and down
    // the ground. The 720x1280 display narrows that to 3.90 units left and right.
    const float halfHeight = 12.0f * std::tan(glm::radians(30.0f));
    const float halfWidth = halfHeight * 720.0f / 1280.0f;

    // The third viewport component is the distance along the view, here the camera's height of 12.
    // One unit to the right moves the point by 0.5 / 3.90, to about 0.628, and one unit along z by
    // 0.5 / 6.93, to about 0.572.
    expectVec3(camera->worldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 12.0f});
    expectVec3(camera->worldToViewportPoint({1, 0, 0}), {0.5f + 0.5f / halfWidth, 0.5f, 12.0f});
    expectVec3(camera->worldToViewportPoint({0, 0, 1}), {0.5f, 0.5f + 0.5f / halfHeight, 12.0f});
    expectVec3(camera->worldToViewportPoint({-halfWidth, 0, -halfHeight}), {0, 0, 12});
    expectVec3(camera->worldToViewportPoint({0, 6, 0}), {0.5f, 0.5f, 6.0f});  // depth along the view

    // Screen pixels count from the bottom left, as the viewport does: 180 / 720 = 0.25 and 960 /
    // 1280 = 0.75.
    EXPECT_EQ(camera->screenToViewportPoint({180, 960}), (Vec2{0.25f, 0.75f}));
    EXPECT_EQ(camera->screenToViewportPoint({720, 0}), (Vec2{1.0f, 0.0f}));
}

TEST(RenderCamera, ViewportAndWorldConversionsAndMatricesAgree) {
    StandardEngine engine;
    // With all three angles set, no camera axis lines up with a world axis, so a swapped axis or
    // sign cannot cancel out.
    Camera* camera = addCamera(engine, "Tilted", {3, 8, -6}, {55, 20, 10});
    camera->setFieldOfView(45);
    const Vec3 points[] = {{0, 0, 0}, {2, -1, 4}, {-5, 3, 1}, {3, 7, -5}};
    for (const Vec3& point : points) {
        SCOPED_TRACE(point.x);
        const Vec3 viewport = camera->worldToViewportPoint(point);
        // The round trip works because the viewport point carries its depth. Its tolerance is
        // wider, since rounding adds up over both conversions.
        expectVec3(camera->viewportToWorldPoint(viewport), point, 1e-3f);

        // Dividing by w gives -1 to 1 across the view, and * 0.5 + 0.5 maps that to the viewport's
        // 0 to 1. For a perspective projection w itself is the depth, so it must equal viewport.z.
        const glm::vec4 clip = camera->projectionMatrix() * camera->viewMatrix() * glm::vec4(point, 1.0f);
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, viewport.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, viewport.y, 1e-4f);
        EXPECT_NEAR(clip.w, viewport.z, 1e-3f);
    }
}

// A camera that keeps the phone's width in view shows the same ground across the 9:16 column at any
// screen shape: a wider screen adds ground at the sides, a taller one above and below; conversions and
// matrices agree throughout.
TEST(RenderCamera, KeptAspectKeepsThePhonesWidthInViewOnNarrowerScreens) {
    struct Case {
        Display display;
        float halfHeight;  // world units in view above the middle, at the ground
    };
    // 6.93 and 3.90 units, the half sizes of the ground a 9:16 screen shows from a height of 12.
    const float phoneHalfHeight = 12.0f * std::tan(glm::radians(30.0f));
    const float phoneHalfWidth = phoneHalfHeight * 720.0f / 1280.0f;
    // Screens at least as wide as 9:16 keep the half height of 6.93. Narrower ones derive it from
    // the kept half width: 720x1560 gives 3.90 * 1560 / 720 = 8.44, and 700x1600 gives 8.91.
    const Case cases[] = {{{720, 1280}, phoneHalfHeight},
                          {{1280, 720}, phoneHalfHeight},
                          {{720, 1560}, phoneHalfWidth * 1560.0f / 720.0f},
                          {{700, 1600}, phoneHalfWidth * 1600.0f / 700.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display.height);
        StandardEngine engine;
        engine.display() = c.display;
        Camera* camera = addCamera(engine, "Main Camera", {0, 12, 0}, {90, 0, 0});
        camera->setKeptAspect(720.0f / 1280.0f);
        const float halfWidth =
            c.halfHeight * static_cast<float>(c.display.width) / static_cast<float>(c.display.height);
        // On the narrower screens the width is computed back from the height and may land a
        // rounding error below the phone's, hence the small allowance.
        EXPECT_GE(halfWidth, phoneHalfWidth - 1e-4f) << "the phone's width stays in view";
        // The top right corner of the visible ground must land on the viewport's corner (1, 1),
        // and in the matrices' clip space on 1 in both directions.
        expectVec3(camera->worldToViewportPoint({halfWidth, 0, c.halfHeight}), {1, 1, 12});
        const glm::vec4 clip =
            camera->projectionMatrix() * camera->viewMatrix() * glm::vec4(halfWidth, 0, c.halfHeight, 1);
        EXPECT_NEAR(clip.x / clip.w, 1.0f, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, 1.0f, 1e-4f);
    }
}

// Cameras count in the order they were added. One that is switched off or destroyed drops out at
// once, with no frame run in between, and main() is null when no marked camera is left.
TEST(RenderCamera, MainIsTheFirstRunningCameraMarkedMain) {
    StandardEngine engine;
    EXPECT_EQ(Camera::main(engine), nullptr);
    Camera* overlay = addCamera(engine, "Overlay", {}, {});
    overlay->setMain(false);
    Camera* first = addCamera(engine, "First", {}, {});
    Camera* second = addCamera(engine, "Second", {}, {});
    EXPECT_EQ(Camera::main(engine), first);
    first->gameObject().setActive(false);
    EXPECT_EQ(Camera::main(engine), second);
    engine.world().destroy(&second->gameObject());
    EXPECT_EQ(Camera::main(engine), nullptr);
    // The renderer's list still holds the overlay, since being unmarked excludes a camera from
    // main() but not from drawing. The inactive and the destroyed camera are both gone from it.
    EXPECT_EQ(engine.renderer().cameras(), (std::vector<Camera*>{overlay}));
}

// --- meshes and renderers ------------------------------------------------------------------------------

TEST(RenderMesh, BoundsFollowPositionsAndBrokenMeshesAreReported) {
    auto mesh = cubeMesh({-1, 0, 2}, {3, 1, 4});
    // The box is taken from the lowest and highest corner: x from -1 to 3 gives centre 1, size 4
    // and half size 2.
    EXPECT_EQ(mesh->bounds().center, (Vec3{1, 0.5f, 3}));
    EXPECT_EQ(mesh->bounds().size, (Vec3{4, 1, 2}));
    EXPECT_EQ(mesh->bounds().extents(), (Vec3{2, 0.5f, 1}));
    EXPECT_EQ(mesh->bounds().min(), (Vec3{-1, 0, 2}));
    EXPECT_EQ(mesh->bounds().max(), (Vec3{3, 1, 4}));
    // A mesh without vertices has a box of size zero.
    EXPECT_EQ(Mesh().bounds().size, Vec3{0.0f});

    // The version must grow when the indices change, even though the positions and so the bounds
    // stay the same.
    const auto versionBefore = mesh->version();
    mesh->setIndices({0, 1, 2, 2, 1, 3});
    EXPECT_GT(mesh->version(), versionBefore);
    EXPECT_TRUE(mesh->isValid());

    // A copy, so that the setters below leave `mesh` as it was.
    Mesh broken = *mesh;
    // Eight vertices make 7 the last valid index.
    broken.setIndices({0, 1, 8});
    EXPECT_FALSE(broken.isValid()) << "index past the last vertex";
    broken.setIndices({0, 1});
    EXPECT_FALSE(broken.isValid()) << "not whole triangles";
    // Valid indices go back in first, so that the normals are the one thing left to fault.
    broken.setIndices({0, 1, 2});
    broken.setNormals({{0, 1, 0}});
    EXPECT_FALSE(broken.isValid()) << "one normal for eight vertices";
}

TEST(RenderMesh, RendererBoundsAreTheWorldBoxOfTheTurnedAndScaledMesh) {
    StandardEngine engine;
    GameObject* parent = engine.world().createObject("Ring");
    // The ring stretches y alone and the piece turns about y, so the stretch lengthens the piece
    // without skewing it.
    parent->transform().setLocalScale({1, 3, 1});
    GameObject* piece = engine.world().createObject("Piece", &parent->transform());
    piece->transform().setLocalPosition({1, 2, 3});
    piece->transform().setLocalEulerAngles({0, 45, 0});
    piece->transform().setLocalScale({2, 1, 1});
    auto* renderer = piece->addComponent<MeshRenderer>();
    EXPECT_EQ(renderer->bounds().center, piece->transform().position()) << "no mesh: a point";
    EXPECT_EQ(renderer->bounds().size, Vec3{0.0f});

    piece->addComponent<MeshFilter>()->setSharedMesh(cubeMesh({0, 0, 0}, {1, 1, 1}));
    const Bounds bounds = renderer->bounds();
    // The local box centre (0.5, 0.5, 0.5) scales to (1, 0.5, 0.5), turns 45 degrees about y, then takes
    // the ring's scale; half sizes (1, 0.5, 0.5) project onto the world axes.
    const float c = std::sqrt(0.5f);
    // In numbers the centre is (2.06, 7.5, 2.65) and the half sizes are (1.06, 1.5, 1.06). The
    // turned box is wider along z than the mesh itself, because its long x side now reaches into z
    // too.
    expectVec3(bounds.center, {1 + c * (1 + 0.5f), (2 + 0.5f) * 3, 3 + c * (0.5f - 1)});
    expectVec3(bounds.extents(), {c * 1.5f, 1.5f, c * 1.5f});
}

// material() gives a renderer a copy of its own and puts it in the shared one's place, so
// colouring one object leaves others with the same material alone. sharedMaterial() returns what
// is set without copying. The comparisons of materials here are between pointers, not contents.
TEST(RenderMaterial, OwnMaterialIsCopiedOnFirstUseAndSharedOnesStayUntouched) {
    StandardEngine engine;
    auto ringMaterial = std::make_shared<Material>("Self-Illumin/Diffuse");
    ringMaterial->setColor({1, 0, 0, 1});
    auto* a = engine.world().createObject("A")->addComponent<MeshRenderer>();
    auto* b = engine.world().createObject("B")->addComponent<MeshRenderer>();
    a->setSharedMaterial(ringMaterial);
    b->setSharedMaterial(ringMaterial);

    const std::shared_ptr<Material> own = a->material();
    EXPECT_NE(own, ringMaterial);
    EXPECT_EQ(own->shaderName(), "Self-Illumin/Diffuse");
    EXPECT_EQ(own->color(), (Color{1, 0, 0, 1}));
    own->setColor({0, 1, 0, 1});
    EXPECT_EQ(ringMaterial->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(a->sharedMaterial(), own) << "the copy is now what this renderer draws with";
    EXPECT_EQ(a->material(), own) << "copied once";
    EXPECT_EQ(b->sharedMaterial(), ringMaterial);

    // Setting a shared material drops the renderer's own copy, so the next material() call copies
    // again, even from the same source as before.
    a->setSharedMaterial(ringMaterial);
    EXPECT_NE(a->material(), own) << "a new shared material gets a fresh copy";

    b->setMaterial(ringMaterial);
    EXPECT_EQ(b->material(), ringMaterial) << "a material handed over as the own one is not copied";

    // A renderer that was given no material still returns one, made with the default shader.
    auto* bare = engine.world().createObject("Bare")->addComponent<MeshRenderer>();
    EXPECT_EQ(bare->material()->shaderName(), MeshRenderer::kDefaultShaderName);
}

TEST(RenderTexture, BrokenPixelsGiveAnEmptyTextureAndSpritesStayInside) {
    log::ScopedCapture capture;
    // 4x4 pixels of four bytes need 64 bytes, and 10 are given. The texture then reports no size
    // at all rather than the one asked for.
    const Texture broken("Broken", 4, 4, std::vector<std::uint8_t>(10));
    EXPECT_TRUE(broken.isEmpty());
    EXPECT_TRUE(capture.contains("'Broken' has 10 bytes for 4x4"));
    EXPECT_EQ(broken.width(), 0);

    auto texture = std::make_shared<Texture>("Guns", 64, 32, std::vector<std::uint8_t>(64 * 32 * 4));
    EXPECT_EQ(Sprite("All", texture).rect(), (Rect{0, 0, 64, 32}));
    // A sprite's rectangle is cut to its 64x32 texture. From x = 48 a width of 32 would reach 80,
    // so 16 remain; from y = 16 a height of 32 is cut to 16 as well.
    EXPECT_EQ(Sprite("Edge", texture, Rect{48, 16, 32, 32}).rect(), (Rect{48, 16, 16, 16}));
    // A start of x = 100 is pulled back to the edge at 64, which leaves no width, while the height
    // of 10 fits and stays.
    EXPECT_EQ(Sprite("Outside", texture, Rect{100, 0, 10, 10}).rect(), (Rect{64, 0, 0, 10}));
}

// --- particle effects ----------------------------------------------------------------------------------

TEST(RenderParticles, PlayTimesTheEffectUntilItsLastParticleDies) {
    constexpr float kExactFrame = 1.0f / 64.0f;  // sums of it are exact
    StandardEngine engine;
    auto* effect = engine.world().createObject("Explosion")->addComponent<ParticleSystem>();
    effect->settings().durationSeconds = 0.5f;
    effect->settings().lifetimeSeconds = 0.75f;
    EXPECT_FALSE(effect->isPlaying());

    // A second passes before play(), so the elapsed time checked below must count from play() and
    // not from the engine's start.
    engine.runFor(1.0, kExactFrame);
    effect->play();
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 1);
    engine.runFor(0.5, kExactFrame);
    EXPECT_EQ(effect->elapsedSincePlay(), 0.5);
    EXPECT_TRUE(effect->isPlaying()) << "the burst's particles still live";
    // 0.234375 seconds are 15 frames of 1/64. With the 32 frames before them that makes 47, at
    // 0.734375 seconds; the 48th frame reaches 0.75 and ends the effect.
    engine.runFor(0.234375, kExactFrame);
    EXPECT_TRUE(effect->isPlaying()) << "one frame before the end of the lifetime";
    engine.runFrame(kExactFrame);
    EXPECT_FALSE(effect->isPlaying());

    // Three seconds are well past both duration and lifetime, so looping alone keeps the effect
    // playing. The repeats do not raise playCount(), which counts calls of play().
    effect->settings().looping = true;
    effect->play();
    engine.runFor(3.0, kExactFrame);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_EQ(effect->playCount(), 2);
    effect->gameObject().setActive(false);
    EXPECT_FALSE(effect->isPlaying()) << "hiding the effect stops it";
    // Shown again before play(), so that stop() is tried on an effect that is not hidden.
    effect->gameObject().setActive(true);
    effect->play();
    effect->stop();
    EXPECT_FALSE(effect->isPlaying());
}

// --- screenshots and sharing ---------------------------------------------------------------------------

TEST(RenderCapture, PngRoundTripKeepsEveryPixel) {
    PixelImage image;
    image.width = 3;
    image.height = 2;
    // 3 x 2 pixels of three bytes make 18, and no two pixels are alike, so a swapped row, column
    // or channel would show.
    image.pixels = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    const std::vector<std::uint8_t> png = encodePng(image);
    ASSERT_FALSE(png.empty());

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument of 0 asks for the channels the file itself has, so the check for 3 below
    // proves that no alpha channel was written.
    stbi_uc* decoded =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 0);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 2);
    EXPECT_EQ(channels, 3);
    EXPECT_EQ(std::vector<std::uint8_t>(decoded, decoded + 18), image.pixels)
        << "rows from the top, in order";
    stbi_image_free(decoded);

    // With 17 bytes for a 3x2 image the sizes disagree, and the encoder returns nothing instead of
    // reading past the end.
    PixelImage wrongSize = image;
    wrongSize.pixels.pop_back();
    EXPECT_TRUE(encodePng(wrongSize).empty());
    EXPECT_TRUE(encodePng(PixelImage{}).empty());
}

TEST(RenderCapture, APngFileIsWrittenWholeOrReportedAsNotWritten) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("spinshot-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const PixelImage image = PixelImage::filled(4, 2, Color{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_TRUE(writePngFile(image, folder / "shot.png"));
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* decoded = stbi_load((folder / "shot.png").c_str(), &width, &height, &channels, 0);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(width * height, 8);
    stbi_image_free(decoded);
    // The writer does not create missing folders; it reports that the file was not written.
    EXPECT_FALSE(writePngFile(image, folder / "no-such-folder" / "shot.png"));
    EXPECT_FALSE(writePngFile(PixelImage{}, folder / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.png")) << "an invalid image leaves no file behind";
    std::filesystem::remove_all(folder);
}

TEST(RenderCapture, HeadlessCaptureIsTheScreenInTheBackgroundColour) {
    StandardEngine engine;
    engine.display() = {80, 60};
    PixelImage shot;
    // A capture before the first frame returns false, and the count of one at the end shows that
    // it is not counted.
    EXPECT_FALSE(engine.renderer().capture(shot)) << "no frame has been drawn yet";

    addCamera(engine, "Main Camera", {0, 12, 0}, {90, 0, 0})->setBackgroundColor({1.0f, 0.5f, 0.0f, 1.0f});
    engine.runFrame(kFrame);
    EXPECT_EQ(engine.renderer().framesRendered(), 1u);
    ASSERT_TRUE(engine.renderer().capture(shot));
    EXPECT_EQ(shot.width, 80);
    EXPECT_EQ(shot.height, 60);
    ASSERT_TRUE(shot.isValid());
    // The channels are red, green and blue: 1.0 gives 255, 0.5 gives 127.5, rounded up to 128, and
    // the last byte is the blue of the last pixel, 0.
    EXPECT_EQ(shot.pixels[0], 255);
    EXPECT_EQ(shot.pixels[1], 128);
    EXPECT_EQ(shot.pixels[shot.pixels.size() - 1], 0);
    EXPECT_FALSE(encodePng(shot).empty());
    EXPECT_EQ(dynamic_cast<HeadlessRenderer&>(engine.renderer()).captureCount(), 1u);
}

TEST(RenderCapture, HeadlessPlatformRecordsLinksAndSharesAndGivesAFolder) {
    const std::filesystem::path folder = HeadlessPlatform::defaultCacheFolder().parent_path() /
                                         ("spinshot-cache-test-" + std::to_string(::getpid()));
    HeadlessPlatform platform(folder);
    platform.openUrl("https://example.org/store?id=game");
    // Image.png is never written, since the headless platform records a share without needing its
    // file.
    platform.share({(folder / "Image.png").string(), "image/png", "Share With", "Can you beat my score!!!"});
    platform.share({"", "", "Share With", "text only"});
    EXPECT_EQ(platform.openedUrls(), (std::vector<std::string>{"https://example.org/store?id=game"}));
    ASSERT_EQ(platform.shares().size(), 2u);
    EXPECT_EQ(platform.shares()[0].mimeType, "image/png");
    EXPECT_EQ(platform.shares()[1].filePath, "");

    EXPECT_EQ(platform.temporaryCacheFolder(), folder);
    EXPECT_TRUE(std::filesystem::is_directory(folder));

    const std::filesystem::path blocker = folder / "file";
    // The stream is a temporary that closes at the end of the statement, so the file exists before
    // the next platform is pointed inside it.
    std::ofstream(blocker) << "x";
    HeadlessPlatform blocked(blocker / "cache");  // a folder cannot be made inside a file
    // Capturing starts after `blocked` is constructed, so the message has to come from asking for
    // the folder.
    log::ScopedCapture capture;
    EXPECT_EQ(blocked.temporaryCacheFolder(), std::filesystem::path()) << "no shared folder instead";
    EXPECT_TRUE(capture.contains("cache folder " + (blocker / "cache").string() + " is not used"));
    std::filesystem::remove_all(folder);
}
