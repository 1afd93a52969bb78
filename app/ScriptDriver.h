#pragma once
// Drives the game from a script: one command per line, one JSON answer per line, each flushed as it is
// written, so that another program can hold a conversation with the game through a pipe. Bytes that are
// not UTF-8 in an answer are replaced with U+FFFD, and the answer then has a "replaced" field saying so.
//
// Every answer carries "ok" (true, or false with an "error" text). Other lines may come out on the same
// stream between answers: reports of the bot (one per finished level attempt while it plays). They
// carry an "event" field ("attempt") and never an "ok" field, so a program that reads one answer per
// command skips the lines that have "event".
//
//   step S          advance S seconds of scaled time in frames of the frame time
//   frames N        advance N frames
//   tap X Y         press the primary pointer at viewport X, Y (0..1, origin bottom left) next frame
// PATH names a scene object: '/'-separated names from a root, or any tail of such a path
// ("currentLevelTxt", "topBarTrans/currentLevelTxt"). A name may end in "#k" for the k-th (from 1) of
// the objects of that name under one parent, in sibling order: "contentTrans/LeaderboardItem#3/
// usernameTxt" is the name label of the ranking's third row. A path that several objects answer to
// names the one of them that is active, when only one is; otherwise it is refused as ambiguous (a full
// path from a root without "#k" names the first). app/ObjectPaths.h has the whole rule.
//
//   click PATH      press the UI button at PATH as a finger would (refused when it is inactive, not
//                   interactable, off the screen at its middle, or covered by another element there)
//   drag PATH DX    press the middle of the scroll list at PATH, move the finger DX viewport units
//                   along x (negative: to the left) over a few frames, as a finger would, and let go;
//                   the list follows from the drag threshold on (a few pixels short of DX)
//   type PATH TEXT  type TEXT at the end of the text field at PATH, as a keyboard would, and end the
//                   edit; answers the field's text. TEXT is the rest of the line after the one space
//                   behind PATH, as it stands: spaces at its start and end are typed too
//   key escape|back press the back key (Escape on a keyboard, a phone's back key) next frame
//   focus lost|gained  the window loses or regains its focus (as when hidden or sent to the background)
//   sleep S         let S seconds of real time pass without running a frame (0..10): headless frames
//                   take no real time, so a script waits so for a server's answer
//   get PATH        an object's flags, pose, place among its siblings (later ones are drawn over and
//                   hit before earlier ones), rectangle on the screen and user-interface parts
//   state           scene, in-game and gun states, bullets, pieces, coins, the window's pause and
//                   the level's (levelPaused), display size
//   aim             whether the barrel meets a piece now, and the side to tap to turn towards the next
//   prefs           every key and value of the preference store
//   setpref KEY V   write a preference: an integer when V is one, else the text V
//   load SCENE      load a scene through the view manager, as a screen would ("Loading", the scene
//                   between scenes, is refused)
//   bot on|off      hand the pointer to the bot and back
//   ad finish|skip|fail|close   end the advert that is showing
//   http URL        start a GET through the game's HTTP client (its time-outs, its cap)
//   http            the last one's outcome so far: done, kind, status, body, error
//   screenshot FILE save a PNG of the last drawn frame
//   shares          what the game asked the platform to open or share since the last "shares", in
//                   order: {"link": URL} for a link, {"subject", "text", "picture"} for a share sheet,
//                   "picture" null for text alone, else {"file", "type", "size": [width, height]}
//                   ("size" null when the file is no PNG that can be read)
//   layout          "problems": every element that shows partly outside the screen, covered where it
//                   should be pressed, under the advert banner, or with a label that overflows its box or
//                   touches a sibling's (see LayoutCheck.h); empty when all is well
//   clock YYYY-MM-DD HH:MM:SS   set the local wall clock (the daily reward's clock); from then on it
//                   runs with the game's scaled time
//   clock +S | clock -S         move the local wall clock S seconds forward or back
//   clock           the local wall clock's time
//   quit            end the run
#include "platform/base/Rect.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {
class Engine;
class HttpRequest;
}  // namespace engine

class Bot;
class RecordingPlatform;
class ScriptedWallClock;

struct ScriptHooks {
    Bot* bot = nullptr;                     // may be null: "bot" commands are then refused
    ScriptedWallClock* clock = nullptr;     // may be null: "clock" commands are then refused
    RecordingPlatform* platform = nullptr;  // may be null: "shares" is then refused
    // Ends the showing advert ("finish", "skip", "fail", "close"); returns an error text or "".
    std::function<std::string(const std::string& action)> endAdvert;
    // Runs one frame of the game (the app's loop step: bot, frame, screenshots).
    std::function<void()> runFrame;
    float frameTime = 1.0f / 60.0f;  // seconds of one frame
    // True once the run must end (a shutdown signal): no further command is read. May be unset.
    std::function<bool()> stopRequested;
    // The advert banner's rectangle on the screen while one shows. May be unset: no banner.
    std::function<std::optional<engine::Rect>()> bannerRect;
};

class ScriptDriver {
  public:
    ScriptDriver(engine::Engine& engine, ScriptHooks hooks, bool strict);

    // Reads commands until the end of the input or "quit"; returns the exit code (0, or 3 when strict
    // and a command failed).
    int run(std::istream& in, std::ostream& out);
    // Answers one command line.
    nlohmann::json execute(const std::string& line);

  private:
    nlohmann::json step(double seconds);
    nlohmann::json frames(long long count);
    nlohmann::json tap(double x, double y);
    nlohmann::json click(const std::string& path);
    nlohmann::json drag(const std::string& arguments);
    nlohmann::json type(const std::string& arguments);
    nlohmann::json sleep(const std::string& argument);
    nlohmann::json key(const std::string& name);
    nlohmann::json focus(const std::string& change);
    nlohmann::json clock(const std::string& argument);
    nlohmann::json get(const std::string& path);
    nlohmann::json state();
    nlohmann::json aim();
    nlohmann::json prefs();
    nlohmann::json setPref(const std::string& arguments);
    nlohmann::json load(const std::string& scene);
    nlohmann::json bot(const std::string& mode);
    nlohmann::json ad(const std::string& action);
    nlohmann::json http(const std::string& url);
    nlohmann::json screenshot(const std::string& file);
    nlohmann::json shares();
    nlohmann::json layout();

    engine::Engine& engine_;
    ScriptHooks hooks_;
    bool strict_;
    bool quit_ = false;
    std::shared_ptr<engine::HttpRequest> request_;  // the last "http URL"
};
