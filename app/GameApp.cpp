#include "app/GameApp.h"

#include "app/AssetsFolder.h"
#include "app/Bot.h"
#include "app/FrameLoop.h"
#include "app/GameWindow.h"
#include "app/RecordingPlatform.h"
#include "app/SceneSources.h"
#include "app/ScriptDriver.h"
#include "app/ScriptedWallClock.h"
#include "app/SettingsFile.h"
#include "app/ShutdownSignals.h"
#include "app/SimulatedAdverts.h"
#include "platform/ads/SimulatedAdService.h"
#include "platform/base/Settings.h"
#include "platform/core/Renderer.h"
#include "platform/core/SceneManager.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/factory/StandardEngine.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/net/PlatformServices.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/DataFolder.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/MixerAudio.h"
#include "platform/sdl/SdlHaptics.h"
#include "platform/sdl/TtfFonts.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/storage/Resources.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitAfterSignal = 128;  // + the signal's number, as shells report a signalled process
constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::unique_ptr<engine::Settings> readSettings(const CommandLine& options, std::string& error) {
    const std::filesystem::path file = options.settingsPath.empty()
                                           ? assetsFolder() / "settings.json"
                                           : std::filesystem::path(options.settingsPath);
    return readSettingsFile(file, error);
}

std::filesystem::path savePath(const CommandLine& options) {
    if (!options.prefsPath.empty()) return options.prefsPath;
    const std::string folder = engine::userDataFolder("Tarnwick", "Spinshot");
    return std::filesystem::path(folder.empty() ? "." : folder) / "save.db";
}

bool stopRequested() {
    return shutdownSignal() != 0;
}

// Each step writes its own one-line error to standard error and answers null when it fails.
std::unique_ptr<GameWindow> openWindowUnlessHeadless(const CommandLine& options,
                                                     const engine::Settings& settings, bool& failed) {
    failed = false;
    if (options.headless) return nullptr;
    std::string error;
    engine::WindowOptions shape;
    shape.width = options.windowWidth;
    shape.height = options.windowHeight;
    shape.fullscreen = options.fullscreen;
    // Multisampling: "render.msaaSamples" in the settings (0 to 16 samples), else what suits the renderer.
    std::unique_ptr<GameWindow> window =
        GameWindow::open(kFontPath, error,
                         settings.getInt("render.msaaSamples", engine::GlRenderer::kSamplesByRenderer,
                                         engine::GlRenderer::kSamplesByRenderer, 16),
                         shape);
    if (!window) {
        std::cerr << "spinshot: " << error << "; --headless runs without a window\n";
        failed = true;
    }
    return window;
}

// Why the save's path cannot be used as a file at all ("" when it can): a folder, or a path the system
// cannot look at (a loop of symbolic links, a folder the user may not enter, a name too long). A file
// that is not there yet is fine: the store creates it.
std::string unusableSavePath(const std::filesystem::path& save) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(save, error);
    if (status.type() == std::filesystem::file_type::directory) return "is a folder";
    if (error && error != std::errc::no_such_file_or_directory)
        return "cannot be looked at: " + error.message();
    return {};
}

// The save file, refused (with its exit code) when its path is unusable, another running game holds it,
// or another program kept it locked for as long as the store waits.
std::unique_ptr<engine::PreferenceStore> openSave(const CommandLine& options, int& exitCode) {
    const std::filesystem::path save = savePath(options);
    if (const std::string why = unusableSavePath(save); !why.empty()) {
        std::cerr << "spinshot: the save file " << save.string() << ' ' << why << "; --prefs wants a file\n";
        exitCode = kExitUsage;
        return nullptr;
    }
    auto preferences = std::make_unique<engine::SqlitePreferenceStore>(save);
    if (preferences->inUseByAnotherGame()) {
        std::cerr << "spinshot: the save file " << save.string()
                  << " is in use by another running game; close that one first\n";
        exitCode = kExitFailure;
        return nullptr;
    }
    // Unread, the player's progress is unknown: a session played from nothing could only be lost or
    // overwrite it.
    if (!preferences->lockedByAnotherProgram().empty()) {
        std::cerr << "spinshot: the save file " << save.string() << " stayed locked by another program ("
                  << preferences->lockedByAnotherProgram() << "); close that program and start again\n";
        exitCode = kExitFailure;
        return nullptr;
    }
    return preferences;
}

// Without a window, labels are measured with the window's font all the same, so that a layout checked
// headless is the one the window shows; --window WxH gives that display its size.
void chooseHeadlessDisplay(engine::EngineBackends& backends, const CommandLine& options) {
    auto renderer = std::make_unique<engine::HeadlessRenderer>();
    renderer->setTextMetrics(std::make_unique<engine::TtfFonts>(kFontPath));
    backends.renderer = std::move(renderer);
    if (options.windowWidth > 0) backends.display = {options.windowWidth, options.windowHeight};
}

// The window's renderer and sound where there is a window; the save file; libcurl with the settings'
// time-outs; the assets folder the installation or the build tree holds; the rest are the defaults.
engine::EngineBackends chooseBackends(std::unique_ptr<engine::Settings> settings,
                                      std::unique_ptr<engine::PreferenceStore> preferences,
                                      GameWindow* window, std::uint64_t seed) {
    engine::EngineBackends backends;
    if (window) {
        backends.renderer = window->takeRenderer();
        backends.display = window->display();
        backends.platform = window->makePlatform();
        backends.haptics = engine::SdlHaptics::open();
        // The device opens once the first frame is drawn; sounds asked for before then are skipped.
        backends.audio = engine::openMixerAudioInBackground();
    }
    backends.resources = std::make_unique<engine::DirectoryResources>(assetsFolder());
    backends.http = std::make_unique<engine::CurlHttpClient>(engine::HttpSettings::fromSettings(*settings));
    backends.settings = std::move(settings);
    backends.preferences = std::move(preferences);
    backends.seed = seed;
    return backends;
}

// What the game asks of the platform (links, share sheets) is recorded for the driver's "shares";
// headless, the platform beneath is the one that only records.
RecordingPlatform* recordPlatformRequests(engine::EngineBackends& backends) {
    auto recording = std::make_unique<RecordingPlatform>(
        backends.platform ? std::move(backends.platform) : engine::createHeadlessPlatform());
    RecordingPlatform* record = recording.get();
    backends.platform = std::move(recording);
    return record;
}

int runScript(engine::Engine& engine, const CommandLine& options, Bot* bot, ScriptedWallClock* clock,
              RecordingPlatform* platform, FrameLoop& loop) {
    ScriptHooks hooks;
    hooks.bot = bot;
    hooks.clock = clock;
    hooks.platform = platform;
    hooks.runFrame = [&loop] { loop.frame(); };
    hooks.frameTime = options.frameTime;
    hooks.stopRequested = stopRequested;
    hooks.bannerRect = [&engine]() -> std::optional<engine::Rect> {
        engine::AdOverlay overlay;
        overlay.setSource([] { return runningAdService(); });
        const engine::AdOverlayLayout shown = overlay.layout(engine.display());
        return shown.banner ? std::optional(shown.bannerRect) : std::nullopt;
    };
    hooks.endAdvert = [](const std::string& action) {
        const auto service = runningAdService();
        return service ? service->endByName(action) : std::string("no advert service");
    };
    ScriptDriver driver(engine, std::move(hooks), options.strict);
    if (options.scriptPath == "-") return driver.run(std::cin, std::cout);
    std::ifstream script(options.scriptPath);
    if (!script) {
        std::cerr << "spinshot: cannot read the script " << options.scriptPath << '\n';
        return kExitFailure;
    }
    return driver.run(script, std::cout);
}

}  // namespace

int runGame(const CommandLine& options) {
    std::string error;
    std::unique_ptr<engine::Settings> settings = readSettings(options, error);
    if (!settings) {
        std::cerr << "spinshot: " << error << '\n';
        return kExitFailure;
    }
    const std::uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    int saveProblem = 0;
    std::unique_ptr<engine::PreferenceStore> preferences = openSave(options, saveProblem);
    if (!preferences) return saveProblem;
    installShutdownSignals();

    bool windowFailed = false;
    std::unique_ptr<GameWindow> window = openWindowUnlessHeadless(options, *settings, windowFailed);
    if (windowFailed) return kExitFailure;
    engine::EngineBackends backends =
        chooseBackends(std::move(settings), std::move(preferences), window.get(), seed);
    RecordingPlatform* platform = recordPlatformRequests(backends);
    if (!window) chooseHeadlessDisplay(backends, options);
    auto wallClock = std::make_unique<ScriptedWallClock>();
    ScriptedWallClock* clock = wallClock.get();
    backends.wallClock = std::move(wallClock);
    engine::StandardEngine engine(std::move(backends));
    clock->setGameSeconds([&engine] { return engine.clock().time(); });
    if (window) window->attach(engine);

    SceneSources sources(!options.headless, scenes::SoundLibrary::Making::InBackground);
    if (!sources.registerWith(engine, error)) {
        std::cerr << "spinshot: game data: " << error << '\n';
        return kExitFailure;
    }
    if (!engine.scenes().loadScene(options.firstScene)) {
        std::cerr << "spinshot: no scene named '" << options.firstScene << "'\n";
        return kExitFailure;
    }

    std::unique_ptr<Bot> bot;
    if (options.autoplay || !options.scriptPath.empty()) {
        bot = std::make_unique<Bot>(engine, seed, options.levels, std::cout);
        bot->setEnabled(options.autoplay);
    }
    FrameLoop loop(engine, options, bot.get(), window.get(), stopRequested);
    engine.runFrame(0.0f);  // opens the first scene

    if (!options.scriptPath.empty()) {
        const int code = runScript(engine, options, bot.get(), clock, platform, loop);
        return shutdownSignal() != 0 ? kExitAfterSignal + shutdownSignal() : code;
    }
    while (!engine.quitRequested() && !loop.limitReached() && !(bot && bot->finished())) loop.frame();
    return shutdownSignal() != 0 ? kExitAfterSignal + shutdownSignal() : 0;
}
