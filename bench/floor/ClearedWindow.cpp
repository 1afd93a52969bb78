// The floor of the game's start-up: a program that only opens the game's window (SDL, its GL ES 3
// context, the system's GL library behind it), clears it and shows that one frame, then answers one line
// on standard output, as the game's script driver answers after its first drawn frame. It reads standard
// input to its end before it exits, so that the start-up benchmark drives it as it drives the game.
#include "platform/sdl/GlApi.h"
#include "platform/sdl/SdlWindow.h"

#include <iostream>
#include <string>

int main() {
    std::string error;
    const std::unique_ptr<engine::SdlWindow> window = engine::SdlWindow::open(engine::WindowOptions{}, error);
    if (!window) {
        std::cerr << "cleared-window: " << error << '\n';
        return 1;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(0.2f, 0.4f, 0.26f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    window->swap();
    std::cout << "{\"ok\":true}" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    return 0;
}
