/*
 * Starts the game over several animation frames, then runs it one frame per call. Calls to frame()
 * return early until the save folder has loaded; start() then runs once and makes the window,
 * backends, engine, scenes, loop and script driver in that order, since later steps use the
 * earlier ones. A step that fails goes through fail(), which shows the reason on the page and sets
 * failed_, so later calls do nothing.
 */
#include "app/web/WebGame.h"

#include "app/FrameLoop.h"
#include "app/GameWindow.h"
#include "app/SceneSources.h"
#include "app/ScriptDriver.h"
#include "app/SettingsFile.h"
#include "app/SimulatedAdverts.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/base/Log.h"
#include "platform/core/AudioBackend.h"
#include "platform/core/Renderer.h"
#include "platform/core/SceneManager.h"
#include "platform/factory/StandardEngine.h"
#include "platform/net/PlatformServices.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/web/AudioUnlock.h"
#include "platform/web/BrowserPlatform.h"
#include "platform/web/FetchHttpClient.h"
#include "platform/web/FullscreenOnTouch.h"
#include "platform/web/PageHooks.h"
#include "platform/web/PixelDensityCap.h"
#include "platform/web/WebHaptics.h"

#include <random>

namespace {

constexpr const char* kSaveFolder = "/save";
constexpr const char* kSaveFile = "/save/save.db";
// Beside the page, so that a deployment points the game at its services without a new build.
constexpr const char* kSettingsFile = "/site/settings.json";
// Pixels per CSS pixel at most, unless the settings' page.pixelDensityCap says otherwise: a phone at
// 3 fills 2.25 times fewer pixels at 2, and the difference is hard to see at arm's length.
constexpr double kPixelDensityCap = 2.0;
constexpr double kLowestPixelDensityCap = 1.0;  // below a CSS pixel the text would blur
constexpr double kHighestPixelDensityCap = 8.0;
constexpr const char* kFontPath = SPINSHOT_ASSETS_DIR "/fonts/DejaVuSans-Bold.ttf";
// As the desktop's second game is told when another one holds the save.
constexpr const char* kSaveInUse =
    "Spinshot is already open in another tab; close that one first, and the game starts here.";

// The hooks keep a reference to the loop, so it must outlive the driver that holds them; loop_ is
// declared before driver_ and is therefore destroyed after it.
ScriptHooks pageHooks(FrameLoop& loop) {
    ScriptHooks hooks;
    hooks.runFrame = [&loop] { loop.frame(); };
    hooks.endAdvert = [](const std::string& action) {
        const auto service = runningAdService();
        return service ? service->endByName(action) : std::string("no advert service");
    };
    return hooks;
}

}  // namespace

WebGame::WebGame() : saveFolder_(kSaveFolder, kSaveInUse) {
    engine::web::unlockAudioOnGestures();
}

// Defined here because the header only forward-declares the types its unique_ptr members hold, and
// deleting them needs the complete types.
WebGame::~WebGame() = default;

bool WebGame::frame() {
    if (failed_) return false;
    if (!started_) {
        if (!saveFolder_.loaded()) return false;
        // Set before the attempt, so start() runs once whatever its outcome; when it succeeds,
        // this same call goes on to run the first frame.
        started_ = true;
        if (!start()) return false;
    }
    keyboard_.update(engine_->ui());
    turned_.update(*engine_);
    loop_->frame();
    return true;
}

bool WebGame::fail(const std::string& why) {
    failed_ = true;
    engine::log::error("Spinshot: " + why);
    engine::web::showFailure("Spinshot cannot start here: " + why);
    return false;
}

bool WebGame::start() {
    std::string error;
    std::unique_ptr<engine::Settings> settings = readSettingsFile(kSettingsFile, error);
    if (!settings) return fail(error);
    if (!settings->getBool("page.keepBrowserBars", false)) engine::web::fullscreenOnFirstTouch();
    engine::web::capPixelDensity(settings->getDouble("page.pixelDensityCap", kPixelDensityCap,
                                                     kLowestPixelDensityCap, kHighestPixelDensityCap));
    window_ = GameWindow::open(kFontPath, error, engine::GlRenderer::kSamplesByRenderer);
    if (!window_) return fail(error + " (the game needs WebGL 2)");

    engine::EngineBackends backends;
    backends.renderer = window_->takeRenderer();
    backends.display = window_->display();
    // When no mixer can be made, the field keeps the default that EngineBackends gives it.
    if (std::unique_ptr<engine::AudioBackend> audio = engine::createMixerAudio())
        backends.audio = std::move(audio);
    // Reads the settings, so it has to come before they are moved into the backends below.
    backends.http =
        std::make_unique<engine::web::FetchHttpClient>(engine::HttpSettings::fromSettings(*settings));
    backends.settings = std::move(settings);
    // The store's callback holds a plain pointer to the folder. saveFolder_ is declared before
    // engine_, so it is destroyed later, and a persist made while the engine closes still reaches
    // it.
    backends.preferences = std::make_unique<engine::SqlitePreferenceStore>(
        kSaveFile, [folder = &saveFolder_] { folder->persist(); });
    backends.platform = std::make_unique<engine::web::BrowserPlatform>(window_->makePlatform());
    backends.haptics = std::make_unique<engine::web::WebHaptics>();
    backends.seed = std::random_device{}();
    engine_ = std::make_unique<engine::StandardEngine>(std::move(backends));
    window_->attach(*engine_);

    sources_ = std::make_unique<SceneSources>(true, scenes::SoundLibrary::Making::AtOnce);
    if (!sources_->registerWith(*engine_, error)) return fail("game data: " + error);
    engine_->scenes().loadScene(options_.firstScene);
    loop_ = std::make_unique<FrameLoop>(*engine_, options_, nullptr, window_.get());
    driver_ = std::make_unique<ScriptDriver>(*engine_, pageHooks(*loop_), false);
    // Comes last because a page command can run frames, which needs the loop and the driver in
    // place.
    engine::web::answerPageCommands(
        [driver = driver_.get()](const std::string& command) { return driver->execute(command).dump(); });
    return true;
}
