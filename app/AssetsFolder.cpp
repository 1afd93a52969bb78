/*
 * Picks the assets folder by reading where the running executable lies and testing for an
 * installed data folder relative to it.
 */
#include "app/AssetsFolder.h"

#include <system_error>

namespace {

std::filesystem::path runningExecutable() {
    std::error_code error;
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : executable;
}

}  // namespace

std::filesystem::path assetsFolder() {
    const std::filesystem::path executable = runningExecutable();
    if (!executable.empty()) {
        const std::filesystem::path installed =
            (executable.parent_path() / SPINSHOT_INSTALLED_ASSETS).lexically_normal();
        std::error_code error;
        // The error_code overload reports a failed check as false without throwing, so the
        // fallback below is used.
        if (std::filesystem::is_directory(installed / "data", error)) return installed;
    }
    return SPINSHOT_ASSETS_DIR;
}
