// The game in its real window: SDL events as the game hears them (synthesised, no window needed), and
// whole levels and the gun screen played in the window under a virtual X server with Mesa's software
// renderer, checked through their screenshots by colour at known places.
#include "platform/ads/SimulatedAdService.h"
#include "platform/core/Input.h"
#include "platform/factory/StandardEngine.h"
#include "platform/sdl/AdOverlay.h"
#include "platform/sdl/ParticleSimulation.h"
#include "platform/sdl/SdlInputTranslator.h"
#include "platform/sqlite/SqlitePreferenceStore.h"
#include "platform/ui/Button.h"
#include "scenes/UiBuilder.h"
#include "tests/GameProcess.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <unistd.h>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::PointerEvent;
using engine::Vec2;

// --- event translation ----------------------------------------------------------------------------

class WindowInputTest : public ::testing::Test {
  protected:
    // The numbers in these tests rest on this 720 x 1280 display. It is set after the translator
    // is built, so the translator has to look the size up when an event arrives.
    WindowInputTest() : translator(engine) { engine.display() = {720, 1280}; }

    // The events the game sees in the next frame.
    std::vector<PointerEvent> nextFrame() {
        // Events handed to the translator reach the game only when a frame runs, so a test feeds
        // all its events first and then reads them here in one batch.
        engine.runFrame(1.0f / 60.0f);
        return engine.input().frameEvents();
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, unlike
    // mouse positions, which are in window points.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Serves for both press and release, as SDL keeps them in the same button structure. `which`
    // names the device: SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a touch, and
    // the tests use 0 for a real mouse.
    static SDL_Event mouse(Uint32 type, Uint32 which, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = which;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event window(SDL_WindowEventID id) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = id;
        return e;
    }

    // Declared before the translator because members are built in this order and the translator's
    // constructor takes the engine.
    engine::StandardEngine engine;
    engine::SdlInputTranslator translator;
};

// A fraction of 0.25 is 0.25 * 720 = 180 across and 0.25 * 1280 = 320 down from the top, which is
// 1280 - 320 = 960 up from the bottom. The mouse events carry the same point, 180 and 320, so
// counting them as well would give four events instead of two.
TEST_F(WindowInputTest, ATouchIsExactlyOnePressAtItsPointWithTheOriginAtTheBottomLeft) {
    translator.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 180, 320));  // SDL's copy of the touch
    translator.handle(mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 180, 320));
    translator.handle(finger(SDL_FINGERUP, 7, 0.25f, 0.25f));
    const std::vector<PointerEvent> events = nextFrame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Down);
    EXPECT_EQ(events[1].kind, PointerEvent::Kind::Up);
    EXPECT_FLOAT_EQ(events[0].position.x, 180.0f);
    EXPECT_FLOAT_EQ(events[0].position.y, 960.0f);
}

// The pointer that presses first owns the input until it lifts. Finger 2 and the mouse are turned
// away while finger 1 is down, and their releases are dropped with their presses; otherwise a
// foreign release would end finger 1's press early. Of seven events three remain: finger 1 down
// and up at 0.5 * 720 = 360, then the mouse's second press.
TEST_F(WindowInputTest, OnePointerAtATimeWhetherMouseOrFinger) {
    translator.handle(finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f));
    translator.handle(finger(SDL_FINGERDOWN, 2, 0.1f, 0.1f));  // a second finger
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, 0, 10, 10));  // the mouse meanwhile
    translator.handle(finger(SDL_FINGERUP, 2, 0.1f, 0.1f));
    translator.handle(mouse(SDL_MOUSEBUTTONUP, 0, 10, 10));
    translator.handle(finger(SDL_FINGERUP, 1, 0.5f, 0.5f));
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, 0, 10, 10));  // now the mouse may press
    const std::vector<PointerEvent> events = nextFrame();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, PointerEvent::Kind::Down);
    EXPECT_FLOAT_EQ(events[0].position.x, 360.0f);
    EXPECT_EQ(events[1].kind, PointerEvent::Kind::Up);
    EXPECT_FLOAT_EQ(events[1].position.x, 360.0f);
    EXPECT_EQ(events[2].kind, PointerEvent::Kind::Down);
}

TEST_F(WindowInputTest, MousePointsOfAHighDensityWindowBecomePixels) {
    // The window measures 360 x 640 points over 720 x 1280 pixels, so one point covers two pixels.
    translator.setWindowSize(360, 640);  // half the pixels
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, 0, 90, 160));
    const std::vector<PointerEvent> events = nextFrame();
    ASSERT_EQ(events.size(), 1u);
    // The expected pixel is the middle of the point: (90 + 0.5) * 2 = 181 across, and (160 + 0.5)
    // * 2 = 321 down, measured from the bottom as 1280 - 321.
    EXPECT_FLOAT_EQ(events[0].position.x, 181.0f);
    EXPECT_FLOAT_EQ(events[0].position.y, 1280.0f - 321.0f);
}

// Display size and window size are told separately and must both change. With 500 x 450 points
// over 1000 x 900 pixels the scale is again 2, so the press at (250, 225) lands on (501, 449), one
// pixel from the centre at (500, 450). A stale size on either side would move the press off that
// point.
TEST_F(WindowInputTest, AfterAResizeAPressAtTheWindowsCentreStillHitsTheCentredButton) {
    engine::GameObject* canvas = ui::canvas(engine.world(), "Canvas", nullptr, 0);
    int clicks = 0;
    ui::button(engine.world(), "Centre", &canvas->transform(), ui::Layout::centred({0, 0}, {200, 100}),
               engine::Color::white(), "", 0, [&clicks] { ++clicks; });
    // The window is dragged wider and shorter: the engine's display follows the drawable size, the
    // translator the window's size in points.
    engine.display() = {1000, 900};
    SDL_Event resized = window(SDL_WINDOWEVENT_SIZE_CHANGED);
    // SDL carries the new width and height of a size change in data1 and data2, in window points.
    resized.window.data1 = 500;
    resized.window.data2 = 450;
    translator.handle(resized);
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, 0, 250, 225));
    translator.handle(mouse(SDL_MOUSEBUTTONUP, 0, 250, 225));
    // Press and release arrive in the same frame, and the button must still count one click by the
    // time that frame has run.
    const std::vector<PointerEvent> events = nextFrame();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_NEAR(events[0].position.x, 501.0f, 0.01f);
    EXPECT_NEAR(events[0].position.y, 900.0f - 451.0f, 0.01f);
    EXPECT_EQ(clicks, 1);
}

// The filter decides for a whole press, not for single events. Once it takes the button going
// down, the motion and the release that follow are held back too, so the game never sees a release
// without its press. The filter is asked once for each press: `offered` goes from 1 to 2 over two
// presses and does not rise for the motion or the release.
TEST_F(WindowInputTest, APressTakenByTheAdvertOverlayNeverReachesTheGame) {
    int offered = 0;
    // Answers true, meaning taken, on the first call and false after that.
    translator.setPressFilter([&](Vec2) { return ++offered == 1; });
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, 0, 100, 100));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 120;
    translator.handle(motion);
    translator.handle(mouse(SDL_MOUSEBUTTONUP, 0, 120, 120));
    EXPECT_TRUE(nextFrame().empty());
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, 0, 100, 100));  // the next press is the game's
    EXPECT_EQ(nextFrame().size(), 1u);
    EXPECT_EQ(offered, 2);
}

// Pausing has two entrances: handle() takes ordinary events, and handleLifecycle() takes those
// that cannot wait, returning true when the event was one of its own. An event that is not, such
// as mouse motion, comes back false and changes nothing. None of these changes may count as a
// request to quit.
TEST_F(WindowInputTest, FocusAndBackgroundPauseAndResume) {
    translator.handle(window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(engine.paused());
    translator.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(engine.paused());
    SDL_Event background{};
    background.type = SDL_APP_DIDENTERBACKGROUND;
    EXPECT_TRUE(translator.handleLifecycle(background));
    EXPECT_TRUE(engine.paused());
    SDL_Event foreground{};
    foreground.type = SDL_APP_DIDENTERFOREGROUND;
    translator.handle(foreground);
    EXPECT_FALSE(engine.paused());
    SDL_Event other{};
    other.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(translator.handleLifecycle(other));
    EXPECT_FALSE(engine.quitRequested());
}

// Hiding and showing act inside handleLifecycle() itself, without a frame or a call to handle().
// Losing the focus is refused there with false and leaves the engine running, as that event
// belongs to handle().
TEST_F(WindowInputTest, AHiddenWindowPausesAtOnceAndShowingItResumes) {
    EXPECT_TRUE(translator.handleLifecycle(window(SDL_WINDOWEVENT_HIDDEN)));
    EXPECT_TRUE(engine.paused());
    EXPECT_TRUE(translator.handleLifecycle(window(SDL_WINDOWEVENT_SHOWN)));
    EXPECT_FALSE(engine.paused());
    EXPECT_FALSE(translator.handleLifecycle(window(SDL_WINDOWEVENT_FOCUS_LOST)));  // waits for the pump
    EXPECT_FALSE(engine.paused());
}

// Each case runs its own frame, so the answer belongs to that key alone. The held-down Escape
// (repeat 1) follows a case that did go back, which shows that neither the repeat nor the earlier
// press counts again.
TEST_F(WindowInputTest, EscapeAndAPhonesBackKeyAreTheBackKeyOncePerPress) {
    struct Case {
        SDL_Keycode key;
        Uint8 repeat;
        bool back;
    };
    const Case cases[] = {{SDLK_ESCAPE, 0, true},
                          {SDLK_AC_BACK, 0, true},
                          {SDLK_ESCAPE, 1, false},
                          {SDLK_BACKSPACE, 0, false},
                          {SDLK_a, 0, false}};
    for (const Case& c : cases) {
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.keysym.sym = c.key;
        key.key.repeat = c.repeat;
        translator.handle(key);
        nextFrame();
        EXPECT_EQ(engine.input().backWentDown(), c.back)
            << SDL_GetKeyName(c.key) << " repeat " << int(c.repeat);
    }
    nextFrame();
    EXPECT_FALSE(engine.input().backWentDown()) << "one press is one frame's";
}

// SDL sends a close event for the window and, when the last window closes, a quit event as well.
// Either one alone has to be enough, which is why they are tested apart.
TEST_F(WindowInputTest, ClosingTheWindowRequestsQuit) {
    translator.handle(window(SDL_WINDOWEVENT_CLOSE));
    EXPECT_TRUE(engine.quitRequested());
}

TEST_F(WindowInputTest, QuitEventRequestsQuit) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    translator.handle(quit);
    EXPECT_TRUE(engine.quitRequested());
}

// --- what the renderer draws, worked out without a window ------------------------------------------

TEST(WindowParticles, AnEffectLooksTheSameEveryRunAndDiffersBetweenPlays) {
    // The arguments of simulateParticles after the settings are the seconds since the start, the
    // number of the play, the origin and the list to fill. The play number is the sole difference
    // between `first` and `nextPlay`, so it alone must change the burst, while equal arguments
    // must repeat it exactly.
    engine::ParticleSystem::Settings s;
    s.count = 12;
    s.speed = {1.0f, 3.0f};
    s.lifetimeSeconds = 1.0f;
    std::vector<engine::SimulatedParticle> first, again, nextPlay;
    engine::simulateParticles(s, 0.5, 1, {1, 2, 3}, first);
    engine::simulateParticles(s, 0.5, 1, {1, 2, 3}, again);
    engine::simulateParticles(s, 0.5, 2, {1, 2, 3}, nextPlay);
    ASSERT_EQ(first.size(), 12u);
    ASSERT_EQ(nextPlay.size(), 12u);
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].position, again[i].position);
        // Speeds of 1 to 3 over 0.5 seconds give distances of 0.5 to 1.5 from the origin; the 1e-4
        // allows for rounding.
        const float distance = glm::length(first[i].position - engine::Vec3{1, 2, 3});
        EXPECT_GE(distance, 0.5f - 1e-4f) << "flies at least the slowest speed";
        EXPECT_LE(distance, 1.5f + 1e-4f) << "and at most the fastest";
    }
    EXPECT_NE(first[0].position, nextPlay[0].position) << "each play bursts differently";
}

TEST(WindowParticles, ParticlesFadeFallAndDieWithTheirLifetime) {
    engine::ParticleSystem::Settings s;
    s.count = 5;
    // With no speed of their own the particles move by gravity alone, so the height can be worked
    // out: half of 4 times 0.5 squared is 0.5, downwards.
    s.speed = {0.0f, 0.0f};
    s.gravity = 4.0f;
    s.lifetimeSeconds = 1.0f;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    std::vector<engine::SimulatedParticle> half, dead;
    engine::simulateParticles(s, 0.5, 1, {0, 0, 0}, half);
    ASSERT_EQ(half.size(), 5u);
    EXPECT_FLOAT_EQ(half[0].position.y, -0.5f);  // ½ g t²
    // Halfway through the life the alpha is halfway from 1 to 0.
    EXPECT_FLOAT_EQ(half[0].color.a, 0.5f);
    // At exactly the lifetime the particles are already gone: the end does not belong to the life.
    engine::simulateParticles(s, 1.0, 1, {0, 0, 0}, dead);
    EXPECT_TRUE(dead.empty());
}

TEST(WindowParticles, ALoopingEffectKeepsTheBurstsThatStillLive) {
    // A burst starts every 0.5 seconds. At 1.2 the bursts from 0.0, 0.5 and 1.0 are 1.2, 0.7 and
    // 0.2 seconds old; a lifetime of 0.8 leaves the last two, which makes 2 * 4 = 8 particles.
    engine::ParticleSystem::Settings s;
    s.count = 4;
    s.looping = true;
    s.durationSeconds = 0.5f;
    s.lifetimeSeconds = 0.8f;  // one burst overlaps the next
    std::vector<engine::SimulatedParticle> out;
    engine::simulateParticles(s, 1.2, 1, {0, 0, 0}, out);  // bursts at 0.5 and 1.0 live, 0.0 is gone
    EXPECT_EQ(out.size(), 8u);
}

class WindowAdOverlay : public ::testing::Test {
  protected:
    WindowAdOverlay() {
        // The overlay gets at the service through this function. The lambda holds the fixture's
        // address, which is sound because the overlay is a member and ends with the fixture.
        overlay.setSource([this] { return service; });
    }
    // Returns void because ASSERT_TRUE needs that. A failure leaves only this helper, not the test
    // that called it. Each ending the service reports is appended to `endings`, so a test can
    // check both which ending came and that it came once.
    void present() {
        engine::ads::SimulatedAdService::Presentation p;
        p.kind = engine::ads::AdKind::Interstitial;
        p.network = "ADMOB";
        p.ended = [this](engine::ads::AdEnding how) { endings.push_back(how); };
        ASSERT_TRUE(service->present(std::move(p)));
    }

    std::shared_ptr<engine::ads::SimulatedAdService> service =
        std::make_shared<engine::ads::SimulatedAdService>();
    engine::AdOverlay overlay;
    engine::Display display{720, 1280};
    std::vector<engine::ads::AdEnding> endings;
};

// press() returns true when the overlay keeps the press. A press beside the close box is kept but
// leaves the advert up; one on the box ends it, here with the countdown still at 5 since no time
// has passed. After that the same point (100, 100) is handed on again.
TEST_F(WindowAdOverlay, AFullScreenAdvertTakesEveryPressAndItsCloseBoxClosesIt) {
    present();
    const engine::AdOverlayLayout shown = overlay.layout(display);
    ASSERT_TRUE(shown.fullScreen);
    EXPECT_EQ(shown.title, "INTERSTITIAL AD");
    EXPECT_EQ(shown.countdown, "5");
    // Display coordinates grow upwards, so more than 360 and more than 640 on a 720 x 1280 display
    // means the upper right quarter.
    EXPECT_GT(shown.closeBox.x, 360.0f) << "the close box sits top right";
    EXPECT_GT(shown.closeBox.y, 640.0f);

    EXPECT_TRUE(overlay.press({100, 100}, display)) << "the game beneath gets nothing";
    EXPECT_NE(service->showing(), nullptr);
    EXPECT_TRUE(overlay.press(shown.closeBox.center(), display));
    EXPECT_EQ(service->showing(), nullptr);
    // Runs the service once without letting any time pass before the endings are read.
    service->update(0.0f);
    EXPECT_EQ(endings, std::vector<engine::ads::AdEnding>{engine::ads::AdEnding::Closed});
    EXPECT_FALSE(overlay.press({100, 100}, display)) << "with the advert gone presses are the game's again";
}

// Unlike the full-screen advert, a banner keeps just the presses inside its rectangle; the one at
// (360, 640), the middle of the display, is left to the game. The bottom edge is y = 0 because y
// grows upwards.
TEST_F(WindowAdOverlay, TheBannerTakesOnlyPressesOnItself) {
    engine::ads::BannerDisplay banner;
    banner.visible = true;
    banner.anchor = engine::ads::BannerAnchor::BottomCentre;
    banner.network = "VANTOR";
    service->showBanner(this, banner);
    const engine::AdOverlayLayout shown = overlay.layout(display);
    ASSERT_TRUE(shown.banner);
    EXPECT_FLOAT_EQ(shown.bannerRect.y, 0.0f);
    EXPECT_TRUE(overlay.press(shown.bannerRect.center(), display));
    EXPECT_FALSE(overlay.press({360, 640}, display));
}

// --- the real window ------------------------------------------------------------------------------

struct Rgb {
    // Each channel runs from 0 to 255, as it is read from the image bytes.
    int r = 0, g = 0, b = 0;
};

// A decoded image with three bytes to a pixel, rows from the top down without padding. If the file
// cannot be opened the size stays 0 and `pixels` empty. count() then gives 0, but at() has no
// pixel to read, so tests assert the width before they call it.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;

    static Screenshot load(const std::string& file) {
        Screenshot shot;
        int channels = 0;
        // The final 3 makes stb convert to red, green and blue whatever the file holds, and the
        // index sums below depend on that. `channels` receives the file's own count, which is not
        // needed.
        unsigned char* data = stbi_load(file.c_str(), &shot.width, &shot.height, &channels, 3);
        if (data) {
            // Copies the pixels, so that stb's buffer can be freed straight away.
            shot.pixels.assign(data, data + static_cast<std::size_t>(shot.width) * shot.height * 3);
            stbi_image_free(data);
        }
        return shot;
    }
    // At a point given as fractions of the width and height, from the top left.
    Rgb at(double fx, double fy) const {
        // Scaling by width - 1 keeps a fraction of 1.0 on the last pixel instead of one past it.
        // In an image 1000 wide, 0.5 gives 499.5, cut to 499.
        const int x = static_cast<int>(fx * (width - 1));
        const int y = static_cast<int>(fy * (height - 1));
        const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
    // How many pixels of the region (fractions, from the top left) match.
    int count(double x0, double y0, double x1, double y1, const std::function<bool(Rgb)>& match) const {
        int n = 0;
        // The far edges are left out, so regions that touch share no pixel and a fraction of 1.0
        // stops inside the image. In 1000 rows, 0.25 to 0.5 covers rows 250 to 499.
        for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
            for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
                const unsigned char* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
                if (match({p[0], p[1], p[2]})) ++n;
            }
        return n;
    }
};

// This and the tests after it accept ranges, since blended edges and shading move a drawn colour
// away from its pure value.
bool isWhite(Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}
bool isDarkBlue(Rgb c) {
    // Blue has to lead red by more than 15, which keeps out black and dark grey: (20, 30, 60)
    // passes and (20, 20, 20) does not.
    return c.b > c.r + 15 && c.r < 70 && c.g < 80;
}
bool isRingOrange(Rgb c) {
    return c.r > 200 && c.g > 90 && c.g < 200 && c.b < 90;
}
bool isHeadlineGreen(Rgb c) {
    // Green above 170 here and below 70 in isHeadlineRed means no pixel can pass both, so a test
    // can demand that the wrong headline's count is exactly 0.
    return c.g > 170 && c.r < 110 && c.b < 110;
}
bool isHeadlineRed(Rgb c) {
    return c.r > 190 && c.g < 70 && c.b < 70;
}
bool isButtonGreen(Rgb c) {
    // Apart from the floor of 150 this compares green with the other channels, so lighter and
    // darker shades of a button pass, while white and grey fail for want of a lead. (90, 200, 110)
    // passes: 200 is above 150, above 90 + 60 and above 110 + 40.
    return c.g > 150 && c.g > c.r + 60 && c.g > c.b + 40;
}

// Each test writes a script, runs the game with it to the end through play(), and then judges the
// text it printed and the screenshots it saved. The game has exited before a picture is opened, so
// the checks cannot disturb it.
class WindowGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shell answers non-zero when the program is missing. Skipping in SetUp also skips the
        // test's body.
        if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        // The process number keeps test processes that run side by side out of each other's files.
        // Tests in one process share the folder, so their script and screenshot names must differ.
        folder =
            std::filesystem::temp_directory_path() / ("spinshot-window-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
    }

    // Runs the game in its window with `script` on standard input, opening on `scene`, on a save that holds
    // `saved`, with further command-line `options`, on a virtual screen of `screen` pixels; returns its
    // answer lines.
    std::vector<std::string> play(const std::string& name, const std::string& script,
                                  const std::map<std::string, int>& saved = {},
                                  const std::string& scene = "Ingame", const std::string& options = "",
                                  const std::string& screen = "1024x1024") {
        const auto scriptFile = folder / (name + ".txt");
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete on disk before the game starts.
        std::ofstream(scriptFile) << script;
        const std::string save = gameprocess::freshSave("window-" + name);
        if (!saved.empty()) {
            // The store lives only inside this block, so it is gone before the game opens the same
            // save.
            engine::SqlitePreferenceStore store(save);
            for (const auto& [key, value] : saved) store.setInt(key, value);
        }
        // Each test process starts its search for a free display elsewhere: xvfb-run -a alone races
        // when several start at once.
        const std::string command = "xvfb-run -a -n " + std::to_string(99 + getpid() % 800) +
                                    " -s '-screen 0 " + screen + "x24' " + std::string(SPINSHOT_EXE) +
                                    " --seed 3 --scene " + scene + " --prefs " + save + " --script " +
                                    scriptFile.string() + options + " 2>/dev/null";
        std::vector<std::string> lines;
        FILE* pipe = popen(command.c_str(), "r");
        // fgets takes at most 8191 characters at a time, so a longer answer line is spread over
        // several entries of `lines`.
        std::array<char, 8192> buffer{};
        while (pipe && fgets(buffer.data(), buffer.size(), pipe)) lines.emplace_back(buffer.data());
        // pclose waits for the game to finish and gives its exit status. A pipe that never opened
        // counts as -1 and so fails the check below.
        const int status = pipe ? pclose(pipe) : -1;
        // EXPECT rather than ASSERT, because a function that returns a value cannot use ASSERT.
        // The caller goes on with whatever lines arrived.
        EXPECT_EQ(status, 0) << command;
        return lines;
    }
    // The same path goes into the script, for the game to write, and to Screenshot::load, to read.
    std::string shot(const std::string& name) const { return (folder / (name + ".png")).string(); }

    // Looks for the text within single entries, so a text that runs across two lines is not found.
    static bool said(const std::vector<std::string>& lines, const std::string& text) {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    std::filesystem::path folder;
};

// The bot plays the level under the fixed seed that play() passes. One picture is taken during
// play and one 12 seconds later. The state is asserted first, because the colour checks on the
// second picture mean nothing unless the level was won.
TEST_F(WindowGameTest, AWonLevelShowsRingsGunHudAndTheCompletedScreen) {
    const std::vector<std::string> lines =
        play("win", "step 0.5\nbot on\nstep 1.5\nscreenshot " + shot("playing") +
                        "\nstep 12\nstate\nscreenshot " + shot("won") + "\nquit\n");
    ASSERT_TRUE(said(lines, "\"ingameState\":\"Ingame_CompletedLevel\"")) << "the bot did not win the level";

    const Screenshot playing = Screenshot::load(shot("playing"));
    ASSERT_GT(playing.width, 0);
    EXPECT_LT(playing.width, playing.height) << "a phone's shape";
    EXPECT_TRUE(isDarkBlue(playing.at(0.05, 0.03))) << "the top bar";
    EXPECT_GT(playing.count(0.3, 0.02, 0.7, 0.065, isWhite), 150) << "the level text in the top bar";
    EXPECT_GT(playing.count(0.2, 0.3, 0.8, 0.7, isRingOrange), 1500) << "the ring's pieces around the gun";
    // These ranges overlap isRingOrange: (210, 120, 50) passes both. What tells the gun from the
    // ring is the small region around the centre.
    const auto gun = [](Rgb c) {
        return c.r > 150 && c.g > 70 && c.g < 170 && c.b < 80;
    };  // the orange pistol
    EXPECT_GT(playing.count(0.42, 0.45, 0.58, 0.55, gun), 60) << "the gun at the centre";

    const Screenshot won = Screenshot::load(shot("won"));
    ASSERT_GT(won.width, 0);
    EXPECT_GT(won.count(0.02, 0.2, 0.98, 0.28, isHeadlineGreen), 800) << "LEVEL COMPLETED ! in green";
    // The same strip holds the red headline after a loss, so a picture of the wrong result fails
    // here.
    EXPECT_EQ(won.count(0.02, 0.2, 0.98, 0.28, isHeadlineRed), 0);
    EXPECT_TRUE(isButtonGreen(won.at(0.28, 0.65))) << "the continue button";
}

// Compares one narrow strip of the screen before the share, half a second after it and three
// seconds later still. The first picture gives the number of dark pixels the screen has there
// anyway, so what is measured is the toast and not the background.
TEST_F(WindowGameTest, SharingFromTheResultScreenShowsTheDesktopToastOverTheGame) {
    const std::vector<std::string> lines =
        play("share", "step 0.5\nbot on\nstep 13.5\nbot off\nscreenshot " + shot("before-share") +
                          "\nclick EndGameViewController/shareBtnTrans\nstep 0.5\nscreenshot " +
                          shot("shared") + "\nstep 3\nscreenshot " + shot("after-toast") + "\nquit\n");
    const Screenshot before = Screenshot::load(shot("before-share"));
    const Screenshot shared = Screenshot::load(shot("shared"));
    const Screenshot after = Screenshot::load(shot("after-toast"));
    ASSERT_GT(shared.width, 0);
    const auto toastDark = [](Rgb c) { return c.r < 40 && c.g < 40 && c.b < 50; };
    const int strip = shared.count(0.12, 0.545, 0.88, 0.565, toastDark);
    // With 20 dark pixels in the strip beforehand, more than 10 * 20 + 500 = 700 are needed.
    EXPECT_GT(strip, 10 * before.count(0.12, 0.545, 0.88, 0.565, toastDark) + 500)
        << "the toast's dark strip";
    EXPECT_GT(shared.count(0.12, 0.545, 0.88, 0.565, isWhite), 100) << "its text";
    EXPECT_LT(after.count(0.12, 0.545, 0.88, 0.565, toastDark), strip / 4) << "gone after its time";
}

// The same frame drawn by the renderer's own choice, with no multisampling and with 4 samples: on Mesa's
// software renderer the choice is none, and the setting overrides it (edges blend with 4 samples).
TEST_F(WindowGameTest, OnTheSoftwareRendererTheFrameIsDrawnWithoutMultisamplingUnlessTheSettingsAsk) {
    // Writes a copy of the game's settings with just the sample count changed and returns the
    // option that selects it. The leading space is needed because play() joins the options
    // straight onto the script's path.
    const auto withSamples = [this](int samples) {
        nlohmann::json settings = nlohmann::json::parse(std::ifstream(SPINSHOT_ASSETS_DIR "/settings.json"));
        settings["render"]["msaaSamples"] = samples;
        const auto file = folder / ("settings-" + std::to_string(samples) + ".json");
        std::ofstream(file) << settings.dump();
        return " --settings " + file.string();
    };
    // Every run uses the same seed and takes its picture after the same half second, which is what
    // allows the frames to be compared pixel by pixel.
    const auto frame = [this](const std::string& name, const std::string& options) {
        play(name, "step 0.5\nscreenshot " + shot(name) + "\nquit\n", {}, "Ingame", options);
        return Screenshot::load(shot(name));
    };
    const Screenshot chosen = frame("chosen", "");
    const Screenshot none = frame("none", withSamples(0));
    const Screenshot four = frame("four", withSamples(4));
    ASSERT_GT(chosen.width, 0);
    // The sizes are asserted before the loop, which reads `four` at positions counted from
    // `chosen`.
    ASSERT_EQ(chosen.pixels.size(), none.pixels.size());
    ASSERT_EQ(chosen.pixels.size(), four.pixels.size());
    EXPECT_EQ(chosen.pixels, none.pixels) << "the software renderer draws without multisampling";
    std::size_t differing = 0;
    // Steps one pixel, three bytes, at a time. The whole chain of comparisons yields 0 or 1, so a
    // pixel that differs in several channels counts once.
    for (std::size_t i = 0; i < chosen.pixels.size(); i += 3)
        differing += chosen.pixels[i] != four.pixels[i] || chosen.pixels[i + 1] != four.pixels[i + 1] ||
                     chosen.pixels[i + 2] != four.pixels[i + 2];
    EXPECT_GT(differing, 500u) << "4 samples blend the edges";
}

// Forty taps on one fixed spot, two frames apart, spend the level without aiming. The loss first
// brings up the offer to revive, and the script has to close it before the game reaches its
// game-over state and the result screen.
TEST_F(WindowGameTest, ALostLevelShowsTheFailedScreen) {
    std::string script = "step 0.5\n";
    for (int i = 0; i < 40; ++i) script += "tap 0.5 0.5\nframes 2\n";
    script += "step 2\nclick closeReviveViewBtnTrans\nstep 3\nstate\nscreenshot " + shot("lost") + "\nquit\n";
    const std::vector<std::string> lines = play("lose", script);
    ASSERT_TRUE(said(lines, "\"ingameState\":\"Ingame_GameOver\"")) << "the level was not lost";

    const Screenshot lost = Screenshot::load(shot("lost"));
    ASSERT_GT(lost.width, 0);
    // The same strip and limits as for a won level, with the colours exchanged.
    EXPECT_GT(lost.count(0.02, 0.2, 0.98, 0.28, isHeadlineRed), 800) << "LEVEL FAILED ! in red";
    EXPECT_EQ(lost.count(0.02, 0.2, 0.98, 0.28, isHeadlineGreen), 0);
    EXPECT_TRUE(isButtonGreen(lost.at(0.28, 0.65))) << "the replay button";
    EXPECT_TRUE(isDarkBlue(lost.at(0.05, 0.03))) << "the result screen's top bar";
}

// Loses the level with the same taps but accepts the revival. The first picture shows the offer
// with its dial running, the second the video one second after the click. The printed state must
// name a rewarded advert before the picture of it is judged.
TEST_F(WindowGameTest, ARevivalsVideoCoversTheWindowWithItsCountdownAndCloseBox) {
    std::string script = "step 0.5\n";
    for (int i = 0; i < 40; ++i) script += "tap 0.5 0.5\nframes 2\n";
    script += "step 1.2\nscreenshot " + shot("dial") + "\nclick reviveBtnTrans\nstep 1\nstate\nscreenshot " +
              shot("video") + "\nquit\n";
    const std::vector<std::string> lines = play("revive", script);
    ASSERT_TRUE(said(lines, "\"advert\":{\"kind\":\"rewarded\"")) << "no rewarded video started";

    const Screenshot dial = Screenshot::load(shot("dial"));
    ASSERT_GT(dial.width, 0);
    // Close to the green of the buttons, so the region counted ends at 0.48 of the height, above
    // the revive button at 0.585.
    const auto progress = [](Rgb c) { return c.g > 200 && c.r < 110 && c.b < 160; };
    EXPECT_GT(dial.count(0.3, 0.25, 0.7, 0.48, progress), 5000) << "the revive dial's green sweep";
    EXPECT_TRUE(isButtonGreen(dial.at(0.3, 0.585))) << "the revive button";

    const Screenshot video = Screenshot::load(shot("video"));
    ASSERT_GT(video.width, 0);
    const Rgb card = video.at(0.15, 0.5);
    EXPECT_TRUE(card.b > 200 && card.r < 80) << "the advert's blue card";
    EXPECT_TRUE(isWhite(video.at(0.87, 0.03))) << "the close box in the top-right corner";
    EXPECT_GT(video.count(0.4, 0.56, 0.6, 0.66, isWhite), 500) << "the countdown's disc";
    // Red alone is enough here: a value under 40 at this point means that nothing bright of the
    // game shows through.
    EXPECT_LT(video.at(0.5, 0.9).r, 40) << "the game is hidden beneath";
}

// Follows one purchase through three pictures: the owned pistol, the locked blaster on offer, and
// the blaster once bought. The save starts with 1000 coins to pay for it. The printed preferences
// prove that the purchase was stored, and the pictures that the screen followed it.
TEST_F(WindowGameTest, TheGunScreenShowsThePreviewTheListAndItsButtonsAndBuysAGun) {
    const std::vector<std::string> lines =
        play("guns",
             "step 0.5\nload Character\nstep 1.2\nscreenshot " + shot("owned") +
                 "\nclick Content/Blaster\nstep 0.4\nscreenshot " + shot("offer") +
                 "\nclick unlockBtn\nstep 1\nscreenshot " + shot("bought") + "\nprefs\nquit\n",
             {{"TOTALCOINS", 1000}});
    ASSERT_TRUE(said(lines, "\"Blaster\":1")) << "the purchase was not stored";
    // Gold and the pistol's orange overlap where green lies between 150 and 170, so each is
    // counted only in a region where the other is not expected in quantity.
    const auto gold = [](Rgb c) { return c.r > 200 && c.g > 150 && c.g < 225 && c.b < 90; };
    const auto orangeGun = [](Rgb c) { return c.r > 150 && c.g > 70 && c.g < 170 && c.b < 80; };
    const auto blueGun = [](Rgb c) { return c.b > 150 && c.g > 100 && c.r < 110; };
    const auto unlockOrange = [](Rgb c) { return c.r > 190 && c.g > 85 && c.g < 140 && c.b < 60; };

    const Screenshot owned = Screenshot::load(shot("owned"));
    ASSERT_GT(owned.width, 0);
    EXPECT_TRUE(isDarkBlue(owned.at(0.05, 0.1))) << "the top bar";
    EXPECT_GT(owned.count(0.3, 0.02, 0.7, 0.1, gold), 300) << "the GUNS title";
    EXPECT_GT(owned.count(0.3, 0.28, 0.7, 0.45, orangeGun), 1500)
        << "the selected orange pistol on its stage";
    EXPECT_GT(owned.count(0.36, 0.6, 0.64, 0.76, isWhite), 400) << "the previewed item's white ring";
    EXPECT_GT(owned.count(0.36, 0.6, 0.64, 0.76, orangeGun), 300) << "the pistol's picture in its item";
    EXPECT_GT(owned.count(0.76, 0.62, 0.91, 0.74, gold), 300) << "the padlock on the locked blaster";
    EXPECT_TRUE(isButtonGreen(owned.at(0.3, 0.85))) << "the select button";
    // This is the spot where the coin stands in the next picture, so 0 here shows that an owned
    // gun has no price.
    EXPECT_EQ(owned.count(0.53, 0.83, 0.61, 0.87, gold), 0) << "and no price";

    const Screenshot offer = Screenshot::load(shot("offer"));
    ASSERT_GT(offer.width, 0);
    EXPECT_TRUE(unlockOrange(offer.at(0.3, 0.815))) << "the unlock button in place of select";
    EXPECT_GT(offer.count(0.53, 0.83, 0.61, 0.87, gold), 100) << "the coin before the price";
    EXPECT_GT(offer.count(0.6, 0.82, 0.75, 0.88, isWhite), 100) << "the price";
    EXPECT_LT(offer.count(0.3, 0.28, 0.7, 0.45, orangeGun), 50) << "the pistol gave way to the blaster";
    // Neither gun's colour may fill the stage while the blaster is locked. After the purchase the
    // same region must hold more than 1500 blue pixels, so the pair of checks shows the gun
    // changing from dark to coloured.
    EXPECT_LT(offer.count(0.3, 0.28, 0.7, 0.45, blueGun), 100) << "a locked gun is shown dark";

    const Screenshot bought = Screenshot::load(shot("bought"));
    ASSERT_GT(bought.width, 0);
    EXPECT_TRUE(isButtonGreen(bought.at(0.3, 0.85))) << "the select button again";
    // The same region as the padlock check on the first picture, which needed more than 300 gold
    // pixels.
    EXPECT_EQ(bought.count(0.76, 0.62, 0.91, 0.74, gold), 0) << "no padlock on a bought gun";
    EXPECT_GT(bought.count(0.3, 0.28, 0.7, 0.45, blueGun), 1500) << "the bought blaster in its own colours";
}

bool isGold(Rgb c) {
    // Wider than the gold of the gun screen's test: green has no upper limit and blue may reach
    // 99, so yellow highlights count too.
    return c.r > 200 && c.g > 150 && c.b < 100;
}
bool isRingPink(Rgb c) {
    // Blue between 91 and 189 is what parts this pink from isRingOrange, which wants it below 90.
    return c.r > 180 && c.g < 130 && c.b > 90 && c.b < 190;
}

// Walks from the home screen to the calendar, claims a day, closes it, opens the environments and
// drags to the next one, taking a picture at each stop. The clock is set first so that the
// calendar does not depend on the day the test runs, and the save starts empty, so the first day
// is the one to claim.
TEST_F(WindowGameTest, TheHomeScreenItsCalendarAndItsEnvironmentListLookFinished) {
    const std::vector<std::string> lines =
        play("home",
             "clock 2024-03-09 10:00:00\nstep 2\nscreenshot " + shot("home") +
                 "\nclick rewardBtnTrans\nstep 1.5\nclick claimBtn\nstep 1\nscreenshot " + shot("calendar") +
                 "\nclick CloseBtn\nstep 1.5\nclick playButtonTrans\nstep 1.5\nscreenshot " +
                 shot("environments") + "\ndrag scrollViewTrans -0.55\nstep 0.3\nscreenshot " +
                 shot("locked") + "\nstate\nquit\n",
             {}, "Home");
    ASSERT_TRUE(said(lines, "\"scene\":\"Home\"")) << "the game opens on the home screen";

    const Screenshot home = Screenshot::load(shot("home"));
    ASSERT_GT(home.width, 0);
    EXPECT_TRUE(isDarkBlue(home.at(0.55, 0.07))) << "the top bar";
    // The text may stand in the middle or at the left. The two regions overlap from 0.3 to 0.4 of
    // the width and pixels there count twice, so the sum is only good as a lower limit.
    EXPECT_GT(home.count(0.3, 0.02, 0.7, 0.065, isWhite) + home.count(0.02, 0.02, 0.4, 0.065, isWhite), 150)
        << "LEVEL: 1 in the top bar";
    EXPECT_GT(home.count(0.05, 0.13, 0.95, 0.23, isGold), 3000) << "the title in gold";
    EXPECT_GT(home.count(0.1, 0.25, 0.9, 0.65, isRingPink), 2000) << "the turning rings";
    EXPECT_TRUE(isButtonGreen(home.at(0.5, 0.7))) << "the play button";
    EXPECT_TRUE(isDarkBlue(home.at(0.5, 0.82))) << "the guns button in the bottom row";

    const Screenshot calendar = Screenshot::load(shot("calendar"));
    ASSERT_GT(calendar.width, 0);
    EXPECT_GT(calendar.count(0.1, 0.12, 0.9, 0.2, isGold), 1500) << "DAILY REWARD";
    EXPECT_TRUE(isButtonGreen(calendar.at(0.12, 0.33))) << "the first day's claimed mark, over its coins";
    EXPECT_FALSE(isButtonGreen(calendar.at(0.5, 0.26))) << "the second day is not claimed";
    EXPECT_GT(calendar.count(0.05, 0.25, 0.95, 0.66, isGold), 1500) << "the days' coins";
    // Grey means that neighbouring channels differ by less than 8 and green lies between 91 and
    // 159, which rules out both the green of an active button and the white of its text.
    const auto grey = [](Rgb c) {
        return std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8 && c.g > 90 && c.g < 160;
    };
    // Softer than isWhite, 190 instead of 225, for small text whose strokes blend with the grey
    // beneath.
    const auto light = [](Rgb c) { return c.r > 190 && c.g > 190 && c.b > 190; };
    EXPECT_TRUE(grey(calendar.at(0.12, 0.81))) << "the claim button, grey while it cannot be pressed";
    EXPECT_GT(calendar.count(0.1, 0.78, 0.45, 0.84, light), 200) << "the time left on it";

    const Screenshot environments = Screenshot::load(shot("environments"));
    ASSERT_GT(environments.width, 0);
    EXPECT_GT(environments.count(0.1, 0.12, 0.9, 0.18, isGold), 1500) << "CHOOSE A PLACE";
    // Blue must be strong and also lead red by more than 50, so a white or grey patch does not
    // pass for sky.
    const Rgb sky = environments.at(0.5, 0.28);
    EXPECT_TRUE(sky.b > 200 && sky.b > sky.r + 50) << "the forest's picture, its sky";
    EXPECT_GT(environments.count(0.3, 0.64, 0.7, 0.7, isWhite), 300) << "its name";

    const Screenshot locked = Screenshot::load(shot("locked"));
    ASSERT_GT(locked.width, 0);
    EXPECT_GT(locked.count(0.35, 0.4, 0.85, 0.5, isGold), 800)
        << "the next environment's price under its lock";
    // The unlocked picture had blue above 200 at nearly the same height; under the lock panel it
    // has to stay below 110.
    EXPECT_LT(locked.at(0.6, 0.3).b, 110) << "the lock panel darkens its picture";
}

}  // namespace

namespace {

// A wide window shows the phone's column whole in its middle, the scene's ground around it (never bars
// of another colour); --fullscreen takes the whole screen.
TEST_F(WindowGameTest, AWideWindowShowsTheWholeColumnAmidTheSceneAndFullscreenTakesTheScreen) {
    // The 1000 x 600 window is far wider than a phone's shape and still fits the default 1024 x
    // 1024 virtual screen.
    const std::vector<std::string> wide = play(
        "wide", "step 2\nstate\nscreenshot " + shot("wide") + "\nquit\n", {}, "Home", " --window 1000x600");
    ASSERT_TRUE(said(wide, "\"display\":[1000,600]"));
    const Screenshot home = Screenshot::load(shot("wide"));
    ASSERT_EQ(home.width, 1000);
    // Green has to lead both other channels by more than 15, which black, white or grey bars would
    // not do.
    const auto forestGround = [](Rgb c) { return c.g > c.r + 15 && c.g > c.b + 15; };
    // Two points on each side, one near the window's edge and one nearer the column, so a bar on
    // either side would be caught. The trace names the point that failed.
    for (const float x : {0.03f, 0.2f, 0.8f, 0.97f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(forestGround(home.at(x, 0.5f))) << "the forest's ground beside the column";
    }
    EXPECT_TRUE(isButtonGreen(home.at(0.5f, 0.73f))) << "the play button in the column's middle";
    EXPECT_TRUE(isDarkBlue(home.at(0.5f, 0.03f))) << "the top bar, at the column's top";
    // Same height as the check before it but outside the column, which shows that the top bar is
    // not stretched across the window.
    EXPECT_FALSE(isDarkBlue(home.at(0.2f, 0.03f))) << "and no wider than the column";

    const std::vector<std::string> full = play("full", "step 1\nstate\nquit\n", {}, "Home", " --fullscreen");
    EXPECT_TRUE(said(full, "\"display\":[1024,1024]")) << "the whole of the 1024 x 1024 screen";

    // A laptop's 1366 x 768 has no room for 800 points of height: the window opens smaller, same shape.
    const std::vector<std::string> laptop =
        play("laptop", "step 0.5\nstate\nquit\n", {}, "Home", "", "1366x768");
    // The width follows from the height: 704 * 9 / 16 = 396, the same shape as 720 x 1280.
    EXPECT_TRUE(said(laptop, "\"display\":[396,704]")) << "704 = 768 less room for a title bar";
}

}  // namespace
