// make-icons DIR: writes the game's icon (scenes/GameIcon.h) as the desktop's icon set,
// DIR/<N>x<N>/apps/spinshot.png for every size the hicolor theme's desktops look for.
#include "platform/base/PixelImage.h"
#include "scenes/GameIcon.h"

#include <cstdio>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make-icons DIR\n", stderr);
        return 2;
    }
    for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
        const std::string name = std::to_string(size) + "x" + std::to_string(size);
        const std::filesystem::path folder = std::filesystem::path(argv[1]) / name / "apps";
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (!engine::writePngFile(scenes::drawGameIcon(size), folder / "spinshot.png")) {
            std::fprintf(stderr, "make-icons: cannot write %s\n", (folder / "spinshot.png").c_str());
            return 1;
        }
    }
    return 0;
}
