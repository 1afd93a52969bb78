/*
 * Turns lines of text into actions on a running engine and answers each executed one with a line
 * of JSON. run reads the lines, execute picks a handler by the first word, and the handler returns
 * an object whose "ok" field also decides whether a strict run stops. click, tap and key only
 * queue input, so the script has to run frames before the game reacts, while drag runs its own
 * frames. Between commands the driver keeps just the quit flag and the last HTTP request.
 */
#include "app/ScriptDriver.h"

#include "app/Bot.h"
#include "app/GameState.h"
#include "app/GunAim.h"
#include "app/LayoutCheck.h"
#include "app/ObjectPaths.h"
#include "app/Presses.h"
#include "app/RecordingPlatform.h"
#include "app/ScriptedWallClock.h"
#include "collection/RewardTime.h"
#include "platform/base/PixelImage.h"
#include "platform/core/Engine.h"
#include "platform/core/Renderer.h"
#include "platform/core/SceneManager.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "screens/flow/ViewManager.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <thread>

using nlohmann::json;

namespace {

constexpr const char* kTransitScene = "Loading";
// An answer after a won level, a claim or a purchase stands for progress on the disk: it waits for the
// commit (off the frame, within moments) unless another program keeps the save locked for longer.
constexpr double kMostSecondsAnAnswerWaitsForTheSave = 2.0;

// Handlers report a refused command by returning this object, not by throwing, so run can still
// write the answer and, when strict, end with code 3.
json failure(const std::string& message) {
    return {{"ok", false}, {"error", message}};
}
json vec(engine::Vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json vec(engine::Vec2 v) {
    return json::array({v.x, v.y});
}
json color(engine::Color c) {
    return json::array({c.r, c.g, c.b, c.a});
}
json rectangle(engine::Rect r) {
    return json::array({r.x, r.y, r.width, r.height});
}

// The rest of a line after the command word, trimmed.
std::string argumentOf(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    const auto first = rest.find_first_not_of(" \t");
    // A rest of blanks alone comes back empty, which the callers take as "no argument".
    if (first == std::string::npos) return {};
    // The carriage return is trimmed only at the end, so " Menu\r" from a CR LF script gives
    // "Menu": first is 1, last is 4, and the length is 4.
    const auto last = rest.find_last_not_of(" \t\r");
    return rest.substr(first, last - first + 1);
}

// The rest of a line after the command word, as it stands, but for the carriage return of a script
// written with CR LF line ends.
std::string untrimmedArgumentOf(std::istringstream& words) {
    std::string rest;
    std::getline(words, rest);
    if (!rest.empty() && rest.back() == '\r') rest.pop_back();
    return rest;
}

// An answer as one line. Texts from the command line or the save file may hold bytes that are not
// UTF-8, which JSON cannot carry: they become U+FFFD, and the answer says so.
std::string answerLine(json answer) {
    try {
        // dump throws on bytes that are not UTF-8 before it returns any text, so the catch starts
        // again from the whole object.
        return answer.dump();
    } catch (const json::type_error&) {
        answer["replaced"] = "bytes that are not UTF-8 were replaced with U+FFFD";
        // The indent of -1 keeps the answer on one line here too; a reader that takes one line per
        // answer depends on it.
        return answer.dump(-1, ' ', false, json::error_handler_t::replace);
    }
}

// A link as {"link"}; a share sheet as {"subject", "text", "picture"}.
json platformRequest(const PlatformRequest& request) {
    if (request.kind == PlatformRequest::Kind::Link) return {{"link", request.link}};
    json picture = nullptr;
    if (!request.sheet.filePath.empty()) {
        picture = {{"file", request.sheet.filePath}, {"type", request.sheet.mimeType}, {"size", nullptr}};
        if (request.pictureSize)
            picture["size"] = json::array({request.pictureSize->width, request.pictureSize->height});
    }
    return {{"subject", request.sheet.subject}, {"text", request.sheet.text}, {"picture", picture}};
}

constexpr int kDragMoveFrames = 6;  // a finger's drag: a press, a first small move, six moves, a release

std::string clockText(const engine::LocalDateTime& t) {
    // The usual text is 19 characters and a closing zero; snprintf cuts anything longer to the
    // buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

// "YYYY-MM-DD HH:MM:SS" as a real date and time.
std::optional<engine::LocalDateTime> parseClock(const std::string& text) {
    engine::LocalDateTime t;
    char tail = 0;
    // The closing %c matches only when something follows the seconds, so exactly six matches means
    // a full time and no tail: "2024-05-01 10:00:00x" matches seven and is refused, a bare date
    // matches three.
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &t.year, &t.month, &t.day, &t.hour, &t.minute,
                    &t.second, &tail) != 6)
        return std::nullopt;
    // sscanf takes any integers, such as month 13 or 30 February. Writing the time out, parsing it
    // again and comparing refuses a value that does not come back the same.
    const std::optional<engine::LocalDateTime> parsed =
        Tarnwick::RewardTime::Parse(Tarnwick::RewardTime::Format(t));
    if (!parsed || *parsed != t) return std::nullopt;
    return t;
}

}  // namespace

// The engine is kept by reference and the hooks carry plain pointers, so what they refer to must
// outlive the driver.
ScriptDriver::ScriptDriver(engine::Engine& engine, ScriptHooks hooks, bool strict)
    : engine_(engine), hooks_(std::move(hooks)), strict_(strict) {}

int ScriptDriver::run(std::istream& in, std::ostream& out) {
    std::string line;
    // An unset hook counts as "not stopping"; calling an empty std::function would throw.
    const auto stopping = [this] { return hooks_.stopRequested && hooks_.stopRequested(); };
    // The quit tests stand before getline, so after a quit the loop does not wait for one more
    // line.
    while (!quit_ && !engine_.quitRequested() && std::getline(in, line)) {
        if (stopping()) break;  // the line may come from what was read before the signal
        // Blank lines and comments get no answer, so a program that counts answers must not count
        // them. The # has to be the very first character: " # note" goes to execute and is
        // refused. The blank test comes first and keeps line[0] off an empty line.
        if (line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#') continue;
        const json answer = execute(line);
        // The wait comes before the answer is written, so a reader that acts on the answer does
        // not run ahead of the save within that limit.
        engine_.preferences().waitForAskedCommits(kMostSecondsAnAnswerWaitsForTheSave);
        out << answerLine(answer) << '\n' << std::flush;
        // The failing answer is already written and flushed at this point, so the reader learns
        // the reason before the run ends. An answer without "ok" would count as failed.
        if (strict_ && !answer.value("ok", false)) return 3;
    }
    return 0;
}

// The first word selects the handler and the stream keeps the rest of the line, so each branch
// must read its argument from words just once.
json ScriptDriver::execute(const std::string& line) {
    std::istringstream words(line);
    std::string command;
    words >> command;
    if (command == "step" || command == "frames" || command == "tap") {
        double a = 0.0;
        double b = 0.0;
        // The second number is read only for tap. In "step 2 3" the 3 is therefore left over as
        // trailing text and the usage is answered.
        if (!(words >> a) || (command == "tap" && !(words >> b)) || !argumentOf(words).empty())
            return failure("usage: " + command +
                           (command == "tap"    ? " X Y"
                            : command == "step" ? " S"
                                                : " N"));
        // At the default frame time 3600 seconds come to 216000 frames, the same ceiling as for
        // the frames command.
        if (command == "step")
            return a >= 0.0 && a <= 3600.0 ? step(a) : failure("step wants 0..3600 seconds");
        // The range is tested before the cast, because converting a double that does not fit into
        // long long is undefined. The comparison then refuses fractions: 2.5 becomes 2, which is
        // not equal.
        if (command == "frames")
            return a >= 0.0 && a <= 216000.0 && a == static_cast<long long>(a)
                       ? frames(static_cast<long long>(a))
                       : failure("frames wants a whole number 0..216000");
        return tap(a, b);
    }
    // This has to come before argumentOf, which reads the stream to its end and would trim the
    // spaces that belong to the typed text.
    if (command == "type") return type(untrimmedArgumentOf(words));
    const std::string argument = argumentOf(words);
    if (command == "click") return click(argument);
    if (command == "drag") return drag(argument);
    if (command == "sleep") return sleep(argument);
    if (command == "key") return key(argument);
    if (command == "focus") return focus(argument);
    if (command == "clock") return clock(argument);
    if (command == "get") return get(argument);
    // Commands without arguments test for that here, so "state now" falls through to the unknown
    // command answer instead of having its extra word ignored.
    if (command == "state" && argument.empty()) return state();
    if (command == "aim" && argument.empty()) return aim();
    if (command == "prefs" && argument.empty()) return prefs();
    if (command == "setpref") return setPref(argument);
    if (command == "load") return load(argument);
    if (command == "bot") return bot(argument);
    if (command == "ad") return ad(argument);
    if (command == "http") return http(argument);
    if (command == "screenshot") return screenshot(argument);
    if (command == "shares" && argument.empty()) return shares();
    if (command == "layout" && argument.empty()) return layout();
    if (command == "quit" && argument.empty()) {
        // Only the flag is set; run still writes this answer and then leaves its loop.
        quit_ = true;
        return {{"ok", true}};
    }
    return failure("unknown command '" + line + "'");
}

json ScriptDriver::step(double seconds) {
    // Rounds up so that the frames cover the time asked for: at 1/60 second a frame, 0.02 seconds
    // is 1.2 frames and runs 2. Taking off 1e-6 first stops a tiny rounding excess from costing a
    // frame: 60.0000004 still gives 60.
    const auto count = static_cast<long long>(std::ceil(seconds / hooks_.frameTime - 1e-6));
    return frames(count);
}

json ScriptDriver::frames(long long count) {
    // The quit test comes before each frame, so a game that quits midway runs no further ones.
    // runFrame must be set in the hooks, as it is called without a test. A count of 0 runs nothing
    // and just reads the time.
    for (long long i = 0; i < count && !engine_.quitRequested(); ++i) hooks_.runFrame();
    return {{"ok", true}, {"frames", count}, {"time", engine_.clock().time()}};
}

json ScriptDriver::tap(double x, double y) {
    if (x < 0.0 || x > 1.0 || y < 0.0 || y > 1.0) return failure("tap wants viewport coordinates 0..1");
    // The input queue takes pixels: on a display of 800 by 600, "tap 0.5 0.25" becomes 400, 150.
    // The size is read on each call, so a resized display needs no extra care.
    const engine::Display& display = engine_.display();
    engine_.input().queueTap({static_cast<float>(x * display.width), static_cast<float>(y * display.height)});
    return {{"ok", true}};
}

json ScriptDriver::click(const std::string& path) {
    const PathLookup lookup = findByPathOrTail(engine_.world(), path);
    if (!lookup.object) return failure(lookup.error);
    // The press point comes back with an error text when the button cannot be pressed, and then
    // nothing is queued. Otherwise the click takes the same way as tap, through the input queue,
    // so "ok" means that the press is waiting and not that the button has acted.
    const PressPoint press = buttonPressPoint(engine_, *lookup.object, path);
    if (!press.error.empty()) return failure(press.error);
    engine_.input().queueTap(press.point);
    return {{"ok", true}};
}

// Real time passes and no frame runs: a headless run's frames take no real time, so a script lets a
// server answer this way, then runs the frames that take the answer in.
json ScriptDriver::sleep(const std::string& argument) {
    double seconds = 0.0;
    std::istringstream words(argument);
    // The range is tested as "not inside", so a value that compares false with everything, such as
    // NaN, would be refused as well.
    if (!(words >> seconds) || !argumentOf(words).empty() || !(seconds >= 0.0 && seconds <= 10.0))
        return failure("usage: sleep S (0 to 10 seconds of real time)");
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return {{"ok", true}};
}

// Escape and a phone's back key are one key to the game.
json ScriptDriver::key(const std::string& name) {
    if (name != "escape" && name != "back") return failure("usage: key escape|back");
    engine_.input().queueBack();
    return {{"ok", true}};
}

// As the window does: losing the focus pauses the engine (no frame runs until it is regained).
json ScriptDriver::focus(const std::string& change) {
    if (change != "lost" && change != "gained") return failure("usage: focus lost|gained");
    engine_.setPaused(change == "lost");
    return {{"ok", true}, {"paused", engine_.paused()}};
}

// As a keyboard would: the field takes the focus (as a press on it would), the text is typed at its end
// and the edit ends (the keyboard's done key). The text keeps its spaces: names that begin or end with
// one are cases of the name rules.
json ScriptDriver::type(const std::string& arguments) {
    const std::size_t pathStart = arguments.find_first_not_of(" \t");
    if (pathStart == std::string::npos) return failure("usage: type PATH TEXT");
    // Without a blank behind the path find_first_of gives npos; min turns that into the end of the
    // line, and the text is then empty.
    const std::size_t pathEnd = std::min(arguments.find_first_of(" \t", pathStart), arguments.size());
    const std::string path = arguments.substr(pathStart, pathEnd - pathStart);
    // Skips one separator only. For " nameField  Ann " the path spans 1 to 9, pathEnd is 10, and
    // the text from 11 on is " Ann " with both its spaces.
    const std::string text = pathEnd < arguments.size() ? arguments.substr(pathEnd + 1) : std::string();
    const PathLookup lookup = findByPathOrTail(engine_.world(), path);
    if (!lookup.object) return failure(lookup.error);
    auto* field = lookup.object->getComponent<engine::InputField>();
    if (!field) return failure("'" + path + "' is not a text field");
    if (!lookup.object->activeInHierarchy()) return failure("text field '" + path + "' is inactive");
    // The field is driven directly and not through the input queue, so the typing is done before
    // the answer and needs no frame.
    field->pointerClick();
    field->appendText(text);
    field->endEdit();
    return {{"ok", true}, {"text", field->text()}};
}

// Checks everything before the first pointer event, so a refused drag leaves no finger down and
// runs no frame. After that each pointer event gets a frame of its own.
json ScriptDriver::drag(const std::string& arguments) {
    std::istringstream words(arguments);
    std::string path;
    double dx = 0.0;
    if (!(words >> path >> dx) || !argumentOf(words).empty()) return failure("usage: drag PATH DX");
    // The finite test is needed beside the limit, because NaN > 10 is false and would let NaN
    // through.
    if (!std::isfinite(dx) || std::abs(dx) > 10.0)
        return failure("drag wants DX within -10..10 viewport units");
    const PathLookup lookup = findByPathOrTail(engine_.world(), path);
    if (!lookup.object) return failure(lookup.error);
    const engine::GameObject& list = *lookup.object;
    const auto* scroll = list.getComponent<engine::ScrollRect>();
    const auto* rect = list.getComponent<engine::RectTransform>();
    if (!scroll || !rect) return failure("'" + path + "' is not a scroll list");
    if (!list.activeInHierarchy()) return failure("scroll list '" + path + "' is inactive");
    // The finger goes down at the middle of the list's rectangle, so that point must be on the
    // screen and must reach this list; otherwise the press would go to something else or to
    // nothing.
    const engine::Vec2 start = rect->screenRect().center();
    if (!onScreen(engine_, start))
        return failure("scroll list '" + path + "' is off the screen at its middle");
    if (!reaches(engine_, start, list)) return failure("scroll list '" + path + "' is covered at that point");

    // The finger first moves just past the drag threshold, where the list takes hold of it; from there
    // the list follows the rest of the way.
    const float distance = static_cast<float>(dx) * static_cast<float>(engine_.display().width);
    // copysign gives the first move the direction of the whole drag. A drag shorter than the
    // threshold also goes out this far first and then comes back to its end point.
    const float hold = std::copysign(engine::UiEventSystem::kDragThresholdPixels + 1.0f, distance);
    const auto fingerAt = [&](float x) {
        engine_.input().queuePointerMove(start + engine::Vec2{x, 0.0f});
        hooks_.runFrame();
    };
    engine_.input().queuePointerDown(start);
    hooks_.runFrame();
    fingerAt(hold);
    // Spreads the rest evenly over the frames: with hold at 10 and distance at 400 the steps are
    // 65 pixels, so the finger stands at 75, 140 and so on up to 400 in the sixth.
    for (int i = 1; i <= kDragMoveFrames; ++i)
        fingerAt(hold + (distance - hold) * static_cast<float>(i) / kDragMoveFrames);
    // The release is at the place of the last move, so letting go adds no movement of its own.
    engine_.input().queuePointerUp(start + engine::Vec2{distance, 0});
    hooks_.runFrame();
    // The 3 stands for the frames of the press, the first small move and the release; it must
    // change along with the runFrame calls above.
    json answer = {{"ok", true}, {"frames", kDragMoveFrames + 3}};
    // Read after the release frame. A list without content leaves the field out.
    if (scroll->content) answer["contentPosition"] = vec(scroll->content->anchoredPosition());
    return answer;
}

json ScriptDriver::clock(const std::string& argument) {
    if (!hooks_.clock) return failure("no settable clock in this run");
    // A leading sign means a move and other text a full date; an empty argument passes both
    // branches and only reads the clock.
    if (!argument.empty() && (argument[0] == '+' || argument[0] == '-')) {
        long long seconds = 0;
        const char* end = argument.data() + argument.size();
        const auto [ptr, ec] = std::from_chars(argument.data() + 1, end, seconds);
        // ptr must reach the end, so "+90s" is refused, and a number too large for long long sets
        // ec. The century is 3153600000 seconds, more than 32 bits hold, hence the LL.
        if (ec != std::errc() || ptr != end || seconds > 100LL * 365 * 86400)
            return failure("usage: clock +S or clock -S, whole seconds up to a century");
        hooks_.clock->move(argument[0] == '-' ? -seconds : seconds);
    } else if (!argument.empty()) {
        const std::optional<engine::LocalDateTime> time = parseClock(argument);
        if (!time) return failure("usage: clock YYYY-MM-DD HH:MM:SS (a real date and time)");
        hooks_.clock->set(*time);
    }
    return {{"ok", true}, {"clock", clockText(hooks_.clock->now())}};
}

json ScriptDriver::get(const std::string& path) {
    const PathLookup lookup = findByPathOrTail(engine_.world(), path);
    if (!lookup.object) return failure(lookup.error);
    // Inactive objects are answered too, unlike in click, type and drag, so a script can check
    // that something is hidden. Fields that belong to a component are present only when the object
    // has it.
    const engine::GameObject& object = *lookup.object;
    json answer = {{"ok", true},
                   {"path", object.path()},
                   {"activeSelf", object.activeSelf()},
                   {"activeInHierarchy", object.activeInHierarchy()},
                   {"position", vec(object.transform().position())},
                   {"eulerAngles", vec(object.transform().eulerAngles())},
                   {"siblingIndex", object.transform().siblingIndex()}};
    if (const auto* text = object.getComponent<engine::Text>()) {
        answer["text"] = text->text();
        answer["color"] = color(text->color());
    }
    if (const auto* image = object.getComponent<engine::Image>()) {
        answer["color"] = color(image->color());
        answer["fillAmount"] = image->fillAmount();
    }
    if (const auto* rect = object.getComponent<engine::RectTransform>()) {
        answer["anchoredPosition"] = vec(rect->anchoredPosition());
        answer["localScale"] = vec(rect->localScale());
        answer["screenRect"] = rectangle(rect->screenRect());
    }
    if (const auto* group = object.getComponent<engine::CanvasGroup>()) answer["alpha"] = group->alpha();
    if (const auto* button = object.getComponent<engine::Button>())
        answer["interactable"] = button->interactable();
    return answer;
}

json ScriptDriver::state() {
    json answer = describeGameState(engine_);
    // These fields are set after the game's own description and would replace any of the same name
    // in it.
    answer["ok"] = true;
    answer["paused"] = engine_.paused();
    answer["display"] = json::array({engine_.display().width, engine_.display().height});
    return answer;
}

json ScriptDriver::aim() {
    return {{"ok", true},
            {"onTarget", gunaim::barrelMeetsPiece(engine_)},
            {"side", gunaim::kickClockwise() ? "right" : "left"}};
}

json ScriptDriver::prefs() {
    // Starts as an object, so that an empty store answers {} and not null.
    json values = json::object();
    engine_.preferences().forEachEntry([&](std::string_view key, const engine::PreferenceValue& value) {
        if (const auto* number = std::get_if<std::int32_t>(&value)) {
            values[std::string(key)] = *number;
        } else {
            // Whatever is not an integer must be a string here: std::get throws on another type,
            // so a new kind of preference value needs its own branch.
            values[std::string(key)] = std::get<std::string>(value);
        }
    });
    return {{"ok", true}, {"prefs", values}};
}

json ScriptDriver::setPref(const std::string& arguments) {
    // Only the first space separates, so "setpref name Ann Lee" stores "Ann Lee" under name.
    const auto space = arguments.find(' ');
    if (space == std::string::npos) return failure("usage: setpref KEY VALUE");
    const std::string key = arguments.substr(0, space);
    const std::string value = arguments.substr(space + 1);
    std::int32_t number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    // Stored as an integer only when the whole value was read and fits 32 bits: "12" is a number,
    // while "12a" and "3000000000" stay text. The kind matters, as the store keeps the two apart.
    if (error == std::errc() && end == value.data() + value.size()) {
        engine_.preferences().setInt(key, number);
    } else {
        engine_.preferences().setString(key, value);
    }
    return {{"ok", true}};
}

json ScriptDriver::load(const std::string& scene) {
    if (!engine_.scenes().hasScene(scene)) return failure("no scene named '" + scene + "' is built");
    // The loading scene is only passed through: loaded as a target it would load itself for ever.
    if (scene == kTransitScene)
        return failure("'" + scene + "' is the scene between scenes; load where to go");
    ViewManager* views = ViewManager::Instance();
    if (!views) return failure("no view manager");
    // Asks for the change and answers without running a frame; the script has to run frames and
    // can follow the scene with state.
    views->LoadScene(scene, 0.0f);
    return {{"ok", true}};
}

json ScriptDriver::bot(const std::string& mode) {
    if (!hooks_.bot) return failure("no bot in this run");
    if (mode != "on" && mode != "off") return failure("usage: bot on|off");
    hooks_.bot->setEnabled(mode == "on");
    return {{"ok", true}};
}

json ScriptDriver::ad(const std::string& action) {
    // Checked before the hook is called, so the hook only ever receives one of these four words.
    if (action != "finish" && action != "skip" && action != "fail" && action != "close")
        return failure("usage: ad finish|skip|fail|close");
    if (!hooks_.endAdvert) return failure("no advert service");
    const std::string error = hooks_.endAdvert(action);
    return error.empty() ? json{{"ok", true}} : failure(error);
}

json ScriptDriver::http(const std::string& url) {
    if (!url.empty()) {
        // There is one slot: a new URL replaces the earlier request, whose outcome can then no
        // longer be asked for.
        request_ = engine_.http().get(url);
        return {{"ok", true}};
    }
    if (!request_) return failure("no request yet: http URL starts one");
    // Still waiting is not a failure, so a strict script can poll with this, sleeping and running
    // frames in between.
    if (!request_->isDone()) return {{"ok", true}, {"done", false}};
    const engine::HttpResult& result = request_->result();
    // A finished request answers "ok" whatever its outcome; scripts must look at kind to tell a
    // server's error from a network failure.
    const char* kind = result.kind == engine::HttpResult::Kind::Success     ? "success"
                       : result.kind == engine::HttpResult::Kind::HttpError ? "http-error"
                                                                            : "network-error";
    return {{"ok", true},          {"done", true},         {"kind", kind}, {"status", result.status},
            {"body", result.body}, {"error", result.error}};
}

json ScriptDriver::screenshot(const std::string& file) {
    // The file name is the whole rest of the line, so it may contain spaces.
    if (file.empty()) return failure("usage: screenshot FILE");
    engine::PixelImage image;
    if (!engine_.renderer().capture(image)) return failure("no frame to capture");
    if (!engine::writePngFile(image, file)) return failure("cannot write '" + file + "'");
    return {{"ok", true}, {"width", image.width}, {"height", image.height}};
}

json ScriptDriver::shares() {
    if (!hooks_.platform) return failure("no record of the platform's requests in this run");
    json requests = json::array();
    for (const PlatformRequest& request : hooks_.platform->takeRequests())
        requests.push_back(platformRequest(request));
    return {{"ok", true}, {"shares", requests}};
}

json ScriptDriver::layout() {
    json problems = json::array();
    // An unset hook and a hook that returns no rectangle both mean that no banner is checked.
    const std::optional<engine::Rect> banner = hooks_.bannerRect ? hooks_.bannerRect() : std::nullopt;
    for (const LayoutProblem& p : findLayoutProblems(engine_, banner))
        problems.push_back(
            {{"path", p.path}, {"kind", p.kind}, {"detail", p.detail}, {"rect", rectangle(p.rect)}});
    // Problems found do not make the command fail: a strict run goes on, and the script has to
    // look at the list itself.
    return {{"ok", true}, {"problems", problems}};
}
