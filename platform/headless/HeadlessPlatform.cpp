#include "platform/headless/HeadlessPlatform.h"

#include "platform/base/Log.h"

namespace engine {

namespace {
std::filesystem::path systemTemporaryFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path("/tmp") : folder;
}
}  // namespace

std::filesystem::path HeadlessPlatform::defaultCacheFolder() {
    return systemTemporaryFolder() / "spinshot-cache";
}

std::filesystem::path HeadlessPlatform::temporaryCacheFolder() {
    std::error_code error;
    std::filesystem::create_directories(cacheFolder_, error);
    if (!error && std::filesystem::is_directory(cacheFolder_, error)) return cacheFolder_;
    log::warning("HeadlessPlatform: cannot make the cache folder " + cacheFolder_.string() +
                 "; using the temporary folder");
    return systemTemporaryFolder();
}

std::unique_ptr<PlatformServices> createHeadlessPlatform() {
    return std::make_unique<HeadlessPlatform>();
}

}  // namespace engine
