#pragma once
// Where the desktop game's packaged resources (data, settings) are. An installed game finds them where
// the installation put them, relative to its executable (SPINSHOT_INSTALLED_ASSETS, for instance
// ../share/games/spinshot/assets from /usr/games), so an installation may move as a whole; a game run
// from its build tree, which has nothing there, uses the source tree's (SPINSHOT_ASSETS_DIR).
#include <filesystem>

std::filesystem::path assetsFolder();
