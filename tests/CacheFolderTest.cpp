// The folder the shared picture is written to: the user's own cache folder, never a fixed name in the
// system's temporary folder that another user could have made first (and filled with a link that would
// have the game overwrite one of the player's files). A folder that others may write in or that is a
// link is not used: the share then goes out with its text alone.
#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>  // Required for: getpid (a folder of this test run's own)

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace fs = std::filesystem;
using engine::HeadlessPlatform;

namespace {

// A scratch folder of this test run, removed at the end.
struct Scratch {
    fs::path root = fs::temp_directory_path() / ("spinshot-cache-folder-test-" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(root); }
    ~Scratch() { fs::remove_all(root); }
};

// Sets an environment variable for the scope (or clears it: nullopt) and puts back what was there.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* before = std::getenv(name)) before_ = before;
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~ScopedEnvironment() {
        if (before_) {
            ::setenv(name_, before_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> before_;
};

fs::perms othersOf(const fs::path& folder) {
    return fs::status(folder).permissions() & (fs::perms::group_all | fs::perms::others_all);
}

}  // namespace

TEST(CacheFolder, IsTheUsersOwnCacheFolderNotAFixedNameInTheTemporaryFolder) {
    Scratch scratch;
    {
        ScopedEnvironment cache("XDG_CACHE_HOME", (scratch.root / "xdg").string());
        EXPECT_EQ(HeadlessPlatform::defaultCacheFolder(), scratch.root / "xdg" / "spinshot");
    }
    {
        ScopedEnvironment cache("XDG_CACHE_HOME", "relative/cache");  // not absolute: ignored, as XDG says
        ScopedEnvironment home("HOME", (scratch.root / "home").string());
        EXPECT_EQ(HeadlessPlatform::defaultCacheFolder(), scratch.root / "home" / ".cache" / "spinshot");
    }
    {
        ScopedEnvironment cache("XDG_CACHE_HOME", std::nullopt);
        ScopedEnvironment home("HOME", std::nullopt);
        const fs::path fallback = HeadlessPlatform::defaultCacheFolder();
        EXPECT_EQ(fallback.filename(), "spinshot-cache-" + std::to_string(::geteuid())) << "one per user";
    }
}

TEST(CacheFolder, IsMadeForItsOwnerAlone) {
    Scratch scratch;
    const fs::path folder = scratch.root / "made" / "spinshot";
    HeadlessPlatform platform(folder);
    EXPECT_EQ(platform.temporaryCacheFolder(), folder);
    EXPECT_EQ(othersOf(folder), fs::perms::none);
}

TEST(CacheFolder, AFolderOthersCouldHaveMadeOrFilledIsNotUsed) {
    Scratch scratch;
    const fs::path elsewhere = scratch.root / "elsewhere";
    fs::create_directories(elsewhere);
    fs::permissions(elsewhere, fs::perms::owner_all);

    const fs::path everyones = scratch.root / "everyones";
    fs::create_directories(everyones);
    fs::permissions(everyones, fs::perms::all);  // as one made by another user in /tmp for all to write in

    const fs::path link = scratch.root / "link";
    fs::create_directory_symlink(elsewhere, link);

    const fs::path file = scratch.root / "file";
    std::FILE* made = std::fopen(file.c_str(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);

    for (const fs::path& unsafe : {everyones, link, file / "cache"}) {
        SCOPED_TRACE(unsafe.string());
        HeadlessPlatform platform(unsafe);
        EXPECT_EQ(platform.temporaryCacheFolder(), fs::path()) << "no folder: the picture is not written";
    }
}
