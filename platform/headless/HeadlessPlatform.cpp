/*
 * Names the default cache folder, makes the chosen one when it is asked for, and creates the
 * recording platform services.
 */
#include "platform/headless/HeadlessPlatform.h"

#include "platform/base/Log.h"
#include "platform/base/PrivateFolder.h"

namespace engine {

std::filesystem::path HeadlessPlatform::defaultCacheFolder() {
    return userCacheFolder("spinshot");
}

std::filesystem::path HeadlessPlatform::temporaryCacheFolder() {
    std::string why;
    // Tried on each call, so a folder refused once can be accepted later; an empty path means
    // there is none.
    if (makePrivateFolder(cacheFolder_, why)) return cacheFolder_;
    log::warning("HeadlessPlatform: the cache folder " + cacheFolder_.string() + " is not used: " + why);
    return {};
}

std::unique_ptr<PlatformServices> createHeadlessPlatform() {
    return std::make_unique<HeadlessPlatform>();
}

}  // namespace engine
