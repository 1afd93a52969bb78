#pragma once
// A folder of its own for one test, removed with everything in it when the test ends.
#include <filesystem>

namespace leaderboard::test {

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

}  // namespace leaderboard::test
