/*
 * Creates a uniquely named folder and deletes it with its contents on destruction.
 */
#include "TempFolder.h"

#include <stdexcept>
#include <string>

#include <stdlib.h>  // Required for: mkdtemp

namespace leaderboard::test {

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "spinshot-leaderboard-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the pattern holds the real name only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // The error_code overload reports failures without throwing, as a destructor must not.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace leaderboard::test
