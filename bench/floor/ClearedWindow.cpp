// The floor of the game's start-up: a plain SDL program that only opens a window of the game's size with
// the game's GL ES 3 context (the system's GL library behind it, as SDL loads it), clears it and shows
// that one frame, then answers one line on standard output, as the game's script driver answers after
// its first drawn frame. It reads standard input to its end before it exits, so that the start-up
// benchmark drives it as it drives the game.
#include <SDL.h>
#include <epoxy/gl.h>

#include <iostream>
#include <string>

namespace {

constexpr int kWidth = 450;  // the game's window on a screen that fits it
constexpr int kHeight = 800;

void askForGlEs3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

}  // namespace

int main(int, char**) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::cerr << "cleared-window: " << SDL_GetError() << '\n';
        return 1;
    }
    askForGlEs3();
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::cerr << "cleared-window: " << SDL_GetError() << '\n';
        return 1;
    }
    SDL_GL_SetSwapInterval(1);
    glClearColor(0.2f, 0.4f, 0.26f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    std::cout << "{\"ok\":true}" << std::endl;
    for (std::string line; std::getline(std::cin, line);) {
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
