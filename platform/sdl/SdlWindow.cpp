#include "platform/sdl/SdlWindow.h"

#include "platform/base/Log.h"
#include "platform/sdl/GlDriverPreload.h"

#include <SDL.h>

#include <algorithm>

#ifdef __EMSCRIPTEN__
extern "C" void spinshot_keep_canvas_frames();  // KeptCanvas.js
#endif

namespace engine {

namespace {

// App-lifecycle events are handled as they happen: a phone may stop the process right after them.
int lifecycleFilter(void* userData, SDL_Event* event) {
    auto* translator = static_cast<SdlInputTranslator*>(userData);
    return translator->handleLifecycle(*event) ? 0 : 1;
}

void askForGlEs3() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
#ifdef __EMSCRIPTEN__
    // The renderer draws straight into the page's canvas (GlTarget.h), which keeps the frame.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    spinshot_keep_canvas_frames();
#else
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own framebuffer
#endif
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

constexpr int kPhoneWidth = 450;  // points
constexpr int kPhoneHeight = 800;
constexpr int kFrameAllowance = 64;  // points kept free for the window's title bar and a panel

// The phone-shaped size that fits the screen's usable area (the whole screen less panels and docks).
// In the browser the page lays the canvas out; the window starts at the phone's size.
SDL_Point fittingSize() {
#ifdef __EMSCRIPTEN__
    return {kPhoneWidth, kPhoneHeight};
#endif
    SDL_Rect usable{0, 0, kPhoneWidth, kPhoneHeight + kFrameAllowance};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
        return {kPhoneWidth, kPhoneHeight};
    const double scale = std::min({1.0, static_cast<double>(usable.h - kFrameAllowance) / kPhoneHeight,
                                   static_cast<double>(usable.w) / kPhoneWidth});
    return {std::max(1, static_cast<int>(kPhoneWidth * scale)),
            std::max(1, static_cast<int>(kPhoneHeight * scale))};
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON,
                "1");  // a phone's back key is the game's, not the system's
    // The GL libraries load while SDL connects to the display.
    const GlDriverPreload glLibraries;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open the window on (") + SDL_GetError() + ")";
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; a player who asked for a window must hear why there
    // is none, unless SDL_VIDEODRIVER chose one of them on purpose.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "no display to open the window on (is DISPLAY or WAYLAND_DISPLAY set?)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    askForGlEs3();
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const SDL_Point size =
        options.width > 0 && options.height > 0 ? SDL_Point{options.width, options.height} : fittingSize();
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!window) {
        error = std::string("cannot open the window (") + SDL_GetError() + ")";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL ES 3.0 context (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, context, vsync));
}

SdlWindow::SdlWindow(SDL_Window* window, void* context, bool vsync)
    : window_(window), context_(context), vsync_(vsync) {}

SdlWindow::~SdlWindow() {
    SDL_SetEventFilter(nullptr, nullptr);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Display SdlWindow::drawableSize() const {
    int width = 0;
    int height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {width > 0 ? width : 1, height > 0 ? height : 1};
}

void SdlWindow::attach(Engine& engine) {
    engine_ = &engine;
    translator_ = std::make_unique<SdlInputTranslator>(engine);
    SDL_SetEventFilter(lifecycleFilter, translator_.get());
    refreshSizes();
}

void SdlWindow::refreshSizes() {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    translator_->setWindowSize(width, height);
    engine_->display() = drawableSize();
}

void SdlWindow::pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && !event.key.repeat) {
            setFullscreen(!isFullscreen());
            continue;
        }
        translator_->handle(event);
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            refreshSizes();
    }
}

bool SdlWindow::isFullscreen() const {
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::setFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        log::warning(std::string("Window: cannot switch the whole screen: ") + SDL_GetError());
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::setIcon(const PixelImage& icon) {
    if (!icon.isValid() || icon.channels != 4) return;
    // SDL copies the pixels; the surface only lends them for the call.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(icon.pixels.data()), icon.width,
                                           icon.height, 32, icon.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    SDL_SetWindowIcon(window_, surface);
    SDL_FreeSurface(surface);
}

}  // namespace engine
