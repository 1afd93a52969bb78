#include "platform/factory/StandardEngine.h"

#include "platform/base/Settings.h"
#include "platform/base/WallClock.h"
#include "platform/box2d/Box2dPhysicsWorld.h"
#include "platform/curl/CurlHttpClient.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/HeadlessRenderer.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/storage/MemoryPreferenceStore.h"
#include "platform/storage/Resources.h"
#include "platform/ui/UiEventSystem.h"

namespace engine {

namespace {

template <class T, class Make>
void fillIn(std::unique_ptr<T>& backend, Make make) {
    if (!backend) backend = make();
}

// The game's requests are small and must give up in reasonable time, so none of these can be lifted.
constexpr double kShortestTimeoutSeconds = 0.1;
constexpr double kLongestTimeoutSeconds = 300.0;
constexpr int kLargestBodyBytes = 64 << 20;

HttpSettings httpSettingsFrom(const Settings& settings) {
    HttpSettings http;
    http.connectTimeoutSeconds = settings.getDouble("http.connectTimeoutSeconds", http.connectTimeoutSeconds,
                                                    kShortestTimeoutSeconds, kLongestTimeoutSeconds);
    http.totalTimeoutSeconds = settings.getDouble("http.totalTimeoutSeconds", http.totalTimeoutSeconds,
                                                  kShortestTimeoutSeconds, kLongestTimeoutSeconds);
    http.maxBodyBytes = static_cast<std::size_t>(
        settings.getInt("http.maxBodyBytes", static_cast<int>(http.maxBodyBytes), 1, kLargestBodyBytes));
    return http;
}

EngineBackends withHeadlessDefaults(EngineBackends backends) {
    fillIn(backends.settings, [] { return std::make_unique<Settings>(); });
    fillIn(backends.renderer, [] { return createHeadlessRenderer(); });
    fillIn(backends.audio, [] { return createHeadlessAudio(); });
    fillIn(backends.preferences, [] { return std::make_unique<MemoryPreferenceStore>(); });
    fillIn(backends.http,
           [&] { return std::make_unique<CurlHttpClient>(httpSettingsFrom(*backends.settings)); });
    fillIn(backends.resources, [] { return std::make_unique<DirectoryResources>(SPINSHOT_ASSETS_DIR); });
    fillIn(backends.wallClock, [] { return std::make_unique<SystemWallClock>(); });
    fillIn(backends.platform, [] { return createHeadlessPlatform(); });
    return backends;
}

}  // namespace

StandardEngine::StandardEngine(EngineBackends backends) : Engine(withHeadlessDefaults(std::move(backends))) {
    installSystems(std::make_unique<UiEventSystem>(*this),
                   std::make_unique<PhysicsSystem>(createBox2dPhysicsWorld()));
}

}  // namespace engine
