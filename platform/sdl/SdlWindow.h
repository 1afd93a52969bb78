#pragma once
// The game's window: a phone-shaped, resizable, high-density aware SDL window with an OpenGL ES 3.0
// context (no more than WebGL 2 offers), vsync on. It feeds the engine's input through an
// SdlInputTranslator and keeps the engine's display at the window's size in pixels.
//
// Unless told its size, the window opens phone-shaped at 450 x 800 points, made smaller (same shape)
// where that would not fit the screen's usable area, and centred on it. F11 switches between the
// window and the whole screen (the desktop's resolution, as SDL games do), as --fullscreen starts.
#include "platform/base/PixelImage.h"
#include "platform/core/Engine.h"
#include "platform/sdl/SdlInputTranslator.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowOptions {
    std::string title = "Spinshot";
    int width = 0;  // points; 0: the phone shape that fits the screen
    int height = 0;
    bool fullscreen = false;
    bool visible = true;
};

class SdlWindow {
  public:
    // Null, with one line in `error`, when there is no display or no GL ES 3 context can be made.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The drawable size in pixels.
    Display drawableSize() const;
    // Whether swapping waits for the screen's refresh (otherwise the loop keeps its own pace).
    bool hasVsync() const { return vsync_; }

    // From now on events go to `engine`, whose display follows the window. Call once, before the
    // first pumpEvents(); the engine must outlive the window's use of it.
    void attach(Engine& engine);
    SdlInputTranslator* input() { return translator_.get(); }
    void pumpEvents();
    void swap();
    // The window's icon in the title bar and task switcher: an RGBA picture; any other is ignored.
    void setIcon(const PixelImage& icon);
    bool isFullscreen() const;
    void setFullscreen(bool fullscreen);

  private:
    SdlWindow(SDL_Window* window, void* context, bool vsync);
    void refreshSizes();

    SDL_Window* window_;
    void* context_;
    bool vsync_;
    Engine* engine_ = nullptr;
    std::unique_ptr<SdlInputTranslator> translator_;
};

}  // namespace engine
