/*
 * Turns the argument list into a CommandLine or a one-line error. Parser walks the arguments with
 * index_, which its methods share: flag() picks the handler for a name, and value() moves index_
 * on to that flag's value, so the main loop does not take values for flags. The first error stops
 * the walk and is the one reported. Clashes between flags are judged at the end. Options may be
 * half filled when the error is set, so read the error first.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Succeeds only if the whole text is a number that fits T. "60fps" stops at the f and fails, as do
// an empty text, a leading space or plus sign, and "-1" for an unsigned T.
template <class T>
bool parseNumber(std::string_view text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parsePositiveSeconds(std::string_view text, double& out) {
    // from_chars reads "inf" and "nan" as doubles, so the finite check is needed. Zero passes
    // here; frameTime() turns it down itself.
    return parseNumber(text, out) && std::isfinite(out) && out >= 0.0;
}

class Parser {
  public:
    Parser(int argc, const char* const* argv) : argc_(argc), argv_(argv) {}

    ParseResult run() {
        for (index_ = 1; index_ < argc_ && result_.error.empty(); ++index_) flag(argv_[index_]);
        check();
        return std::move(result_);
    }

  private:
    // emplace() sets an optional before its value is parsed, so after a bad number it holds 0
    // rather than nothing; the error tells the two apart.
    void flag(std::string_view name) {
        CommandLine& o = result_.options;
        if (name == "--headless")
            o.headless = true;
        else if (name == "--help" || name == "-h")
            o.help = true;
        else if (name == "--version")
            o.version = true;
        else if (name == "--strict")
            o.strict = true;
        else if (name == "--autoplay")
            o.autoplay = true;
        else if (name == "--fullscreen")
            o.fullscreen = true;
        else if (name == "--window")
            windowSize(name);
        else if (name == "--prefs")
            text(name, o.prefsPath);
        else if (name == "--settings")
            text(name, o.settingsPath);
        else if (name == "--script")
            text(name, o.scriptPath);
        else if (name == "--scene")
            text(name, o.firstScene);
        else if (name == "--seed")
            number(name, o.seed.emplace());
        else if (name == "--frames")
            positiveInteger(name, o.frames.emplace());
        else if (name == "--levels")
            positiveInteger(name, o.levels);
        else if (name == "--seconds")
            seconds(name, o.seconds.emplace());
        else if (name == "--frame-time")
            frameTime(name);
        else if (name == "--screenshot-at")
            screenshot(name);
        else
            fail("unknown flag '" + std::string(name) + "'");
    }

    std::string_view value(std::string_view name) {
        if (index_ + 1 >= argc_) {
            fail(std::string(name) + " needs a value");
            return {};
        }
        // Takes the next argument as it stands, even if it begins with a dash, which is what lets
        // "--script -" name standard input.
        return argv_[++index_];
    }
    void text(std::string_view name, std::string& out) {
        const std::string_view v = value(name);
        if (result_.error.empty() && v.empty()) fail(std::string(name) + " needs a non-empty value");
        out = v;
    }
    template <class T>
    void number(std::string_view name, T& out) {
        const std::string_view v = value(name);
        if (result_.error.empty() && !parseNumber(v, out)) bad(name, v);
    }
    void positiveInteger(std::string_view name, long long& out) {
        number(name, out);
        // number() has already refused text such as "ten"; this catches 0 and negative numbers,
        // which parse well.
        if (result_.error.empty() && out < 1) bad(name, std::to_string(out));
    }
    void seconds(std::string_view name, double& out) {
        const std::string_view v = value(name);
        if (result_.error.empty() && !parsePositiveSeconds(v, out)) bad(name, v);
    }
    void frameTime(std::string_view name) {
        double s = 0.0;
        seconds(name, s);
        // The value must lie above 0 and be no more than 0.1, so ten frames a second is the
        // slowest step accepted.
        if (result_.error.empty() && (s <= 0.0 || s > 0.1)) bad(name, std::to_string(s));
        result_.options.frameTime = static_cast<float>(s);
    }
    // "WxH", each side 16 to 16384.
    void windowSize(std::string_view name) {
        const std::string_view v = value(name);
        const auto cross = v.find('x');
        CommandLine& o = result_.options;
        // The test for a cross comes first, as the substr() calls need its position. "1280x720"
        // splits at 4 into 1280 and 720, while "800x600x2" fails because "600x2" is not wholly a
        // number.
        const bool good = cross != std::string_view::npos && parseNumber(v.substr(0, cross), o.windowWidth) &&
                          parseNumber(v.substr(cross + 1), o.windowHeight) && o.windowWidth >= 16 &&
                          o.windowHeight >= 16 && o.windowWidth <= 16384 && o.windowHeight <= 16384;
        if (result_.error.empty() && !good) bad(name, v);
    }
    void screenshot(std::string_view name) {
        seconds(name, result_.options.screenshotAt.emplace());
        // The flag takes two values, and the file name is read only once the seconds were good:
        // "2.5 shot.png" gives 2.5 and then shot.png.
        if (result_.error.empty()) text(name, result_.options.screenshotPath);
    }
    // Runs after the last argument, so the order in which two clashing flags were given makes no
    // difference.
    void check() {
        const CommandLine& o = result_.options;
        if (!result_.error.empty()) return;
        if (o.frames && o.seconds)
            fail("--frames and --seconds exclude each other");
        else if (o.autoplay && !o.scriptPath.empty())
            fail("--autoplay and --script exclude each other");
        else if (o.fullscreen && o.headless)
            fail("--fullscreen needs a window; --window WxH sizes the headless display");
    }
    void bad(std::string_view name, std::string_view v) {
        fail("bad value '" + std::string(v) + "' for " + std::string(name));
    }
    void fail(std::string message) {
        if (result_.error.empty()) result_.error = std::move(message);
    }

    int argc_;
    const char* const* argv_;
    int index_ = 1;
    ParseResult result_;
};

}  // namespace

ParseResult parseCommandLine(int argc, const char* const* argv) {
    return Parser(argc, argv).run();
}

std::string usageText() {
    // Nothing ties this text to flag(), so a new flag has to be added in both places.
    return "Usage: spinshot [options]\n"
           "  --headless             run without a window (no drawing, no sound)\n"
           "  --prefs PATH           the save file (default: the user's data folder)\n"
           "  --settings FILE        deployment settings (default: assets/settings.json)\n"
           "  --seed N               seed of the game's random numbers\n"
           "  --frames N             run N frames, then exit\n"
           "  --seconds S            run S seconds of game time, then exit\n"
           "  --frame-time S         seconds per frame when headless or scripted (default 1/60)\n"
           "  --scene NAME           the scene to open on (default Home; Ingame starts a level at once)\n"
           "  --script FILE          read driver commands from FILE ('-' for standard input)\n"
           "  --strict               end a script at its first error (exit code 3)\n"
           "  --autoplay             let the bot play\n"
           "  --levels N             level attempts the bot plays (default 1)\n"
           "  --screenshot-at S FILE save a PNG of the frame at S seconds of game time\n"
           "  --version              the game's version\n"
           "  --window WxH           the window's size in points (headless: the display's in pixels)\n"
           "  --fullscreen           start on the whole screen (F11 switches in the window)\n"
           "  --help                 this text\n";
}
